#pragma once

#include "blocks/ChannelBlockCodec.h"
#include "modules/common/GasTypeDialog.h"

#include <array>
#include <cstdint>

// The settings of a toxic-gas channel of a CPU: gas (or, for channel 0 of the generation II CPU,
// the measurement kind), decimal point, unit, maximum and zero shift. Every input is checked
// first; then each is written with read-back, the opener (CallerFormName) reloads and the dialog
// closes. A failed read-back reports and leaves the dialog open.
class diaTypElchCPU : public GasTypeDialog {
    Q_OBJECT
public:
    explicit diaTypElchCPU(QWidget* parent = nullptr);

    // Opens the dialog modally for a channel of a CPU window (CallerFormName), preset from the
    // module tables and the channel's descriptor as the window read it; the window reloads after.
    static void OpenFor(QWidget& opener, int channel,
                        const std::optional<channelblock::ChannelDescriptor>& descriptor);

    // The opener's hand-over, with measurement kind 0 for a gas.
    void Present(const gastype::Preset& preset) override;

    // Descriptor byte 0, store, read back into ChannelTypes; true when it came back.
    static bool ZapiszTypGazuDoEEPROM(std::uint8_t type, int channel);

    // The measurement kind 0..3 (electrochemical, differential pressure, atmospheric pressure,
    // internal flow) and the type code it gives with the gas option chosen.
    int kind() const { return kind_; }

private:
    void onKind(int kind);
    void onSave();
    bool write(std::optional<int> zeroShiftByte, std::uint8_t zeroShift, std::uint8_t type, int maximum);

    QGroupBox* Frame5 = nullptr;
    std::array<QRadioButton*, 4> Option4{};
    QButtonGroup* kindGroup_ = nullptr;
    int kind_ = 0;
    int previousKind_ = 0;
    bool suppressWarning_ = false;
    bool firstLoad_ = true;
};
