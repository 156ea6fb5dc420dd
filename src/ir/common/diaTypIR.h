#pragma once

#include "ir/common/IrParameterDialog.h"

#include <array>
#include <cstdint>
#include <optional>

// The measured gas of an IR module: one button per gas code, written to byte 0 of cell 256,
// stored and read back. It has no opener: the gas name goes into Text6 of the IR window of the
// module type (the stand-alone sensor's window for types 25..30, else the two-channel one).
class diaTypIR : public IrParameterDialog {
    Q_OBJECT
public:
    explicit diaTypIR(QWidget* parent = nullptr);

    // The gas codes that have a button, in the order shown.
    static constexpr std::array<std::uint8_t, 10> GasCodes{4, 5, 6, 7, 8, 32, 33, 34, 35, 255};

    // Writes the code, stores, reads it back into IrGasType and the window's Text6 ("---" when
    // unanswered); true when the module kept the code.
    static bool ZapiszTypGazuDoEEPROM(std::uint8_t code);
    // The same into the Text6 of the window named; the code read back, nothing when unanswered.
    static std::optional<std::int32_t> WriteGasShownIn(const QString& window, std::uint8_t code);

private:
    void onSave() override;
    // The button of a gas code, or nullptr.
    QRadioButton* optionOf(std::uint8_t code) const;

    Options Option1; // by position in GasCodes
};
