#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

// Loads one of the standard fuels into the opener's fuel boxes (txtFuelName, txtCO2Max, txtHV,
// txtACoeff, txtBCoeff, txtALPHA, txtO2rel, txtVss, txtVair, txtTd, chkFuelType), found by
// name; the opener's own handlers take the texts over. Nothing goes to the analyser.
class diaFuel : public QDialog {
    Q_OBJECT
public:
    explicit diaFuel(QWidget* opener);

    void ApplyLanguage();

    QGroupBox* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command2 = nullptr; // OK
    QPushButton* Command1 = nullptr; // Cancel

private:
    void onOk();

    QWidget* opener_;
};
