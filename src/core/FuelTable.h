#pragma once

#include <QString>

// One standard fuel with the combustion parameters the main settings window writes into the
// analyser. Field order follows the settings window's boxes: txtFuelName, txtCO2Max, txtHV,
// txtACoeff, txtBCoeff, txtALPHA, txtO2rel, txtVss, txtVair, txtTd, and chkFuelType from Unit.
struct FuelEntry {
    QString Name; // translated; empty when the language files lack the key
    double CO2Max = 0;
    double HeatingValue = 0;
    double ACoeff = 0;
    double BCoeff = 0;
    double Alpha = 0;
    double O2Ref = 0;
    double Vss = 0;
    double Vair = 0;
    double Td = 0;
    QString Unit; // "kg" (solid and liquid fuels) or "m3" (gaseous fuels)

    bool isGaseous() const { return Unit != QLatin1String("kg"); }
};

inline constexpr int FuelCount = 22;

namespace modMain {

// Rebuilds appState().FuelTable, naming the fuels from the text dictionary as it is now.
void InitFuelTable();

// Dictionary key of fuel i (0..21): "Txt_Fuel_001".."Txt_Fuel_022"; empty for other i.
QString FuelNameKey(int i);

} // namespace modMain
