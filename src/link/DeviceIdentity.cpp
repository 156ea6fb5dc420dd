/*
 * Names modules, counts and picks devices, and reads or writes the main unit's configuration,
 * serial number and status. Naming and counting work on the module table that detection filled,
 * without sending anything, while the readers send commands and copy the reply into the single
 * deviceStatus() record. Answer, CellBytes and NoAnswer are shared by successive transfers, so a
 * value needed later is saved before the next command. WriteConfigBits sends what ConfigBits
 * holds, so ReadConfigBits has to succeed first if the device's settings are to be kept.
 */
#include "link/DeviceIdentity.h"

#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "link/Transport.h"

DeviceStatusState& deviceStatus() {
    static DeviceStatusState state;
    return state;
}

void resetDeviceStatus() {
    deviceStatus() = DeviceStatusState{};
}

namespace modMain {

namespace {

// " CO", " ---" ...: the gas an IR module of types 16..22 measures.
QString irGasSuffix(std::uint8_t subType) {
    // Codes 0 and 255 show dashes for an unset gas, while a code outside both groups adds nothing
    // to the name.
    switch (subType) {
    case 0:
    case 255:
        return QStringLiteral(" ---");
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 32:
    case 33:
        return u' ' + GetIrGasName(subType);
    default:
        return {};
    }
}

QString irModuleName(std::uint8_t type) {
    if (type == 16)
        return QStringLiteral("RizuZA Old");
    if (type == 17)
        return QStringLiteral("RizuZA");
    if (modulekind::isIrTwoChannel(type))
        return QStringLiteral("RizuZA II");
    return QStringLiteral("RizuZA II-P");
}

QString standAloneIrName(std::uint8_t type) {
    if (type == 25)
        return QStringLiteral("VelIR 1Ch");
    if (type == 26)
        return QStringLiteral("VelIRII 2Ch");
    // Type 27 covers two products told apart by the pin layout, so the name depends on an earlier
    // ReadCpuConfig; while HardwareVariant is still 255 it is miniOrvix.
    if (type == 27)
        return deviceStatus().HardwareVariant == 2 ? QStringLiteral("VelIR D") : QStringLiteral("miniOrvix");
    if (modulekind::isVelirE(type))
        return QStringLiteral("VelIR E");
    return QStringLiteral("VelIR Hostrand");
}

// The first matching test decides the name, so the order matters if a type belongs to more than
// one group. Type 255 is an empty position, and an unrecognised code is shown by its number.
QString baseModuleName(std::uint8_t type) {
    using namespace modulekind;
    if (isIrModule(type))
        return irModuleName(type);
    if (isStandAloneIr(type))
        return standAloneIrName(type);
    if (isElectrochemical(type))
        return QStringLiteral("DodeRiri");
    if (isTemperature(type))
        return QStringLiteral("RuveRaza");
    if (isPressure(type))
        return QStringLiteral("SensPress");
    if (isFlow(type))
        return QStringLiteral("SensFlow");
    if (isAnalogueInput(type)) {
        // A side effect for callers of GetModuleName, which clears the flag before each naming.
        deviceStatus().RoroRuSeen = true;
        return QStringLiteral("RoroRU");
    }
    if (isMultiSensor(type))
        return QStringLiteral("ZuveVodav");
    if (isCpuFluvan(type))
        return QStringLiteral("Fluvan");
    if (isCpuSingleElch(type))
        return QStringLiteral("SingleElch");
    if (isCpuIIIWithSlots(type))
        return GetProductName(false);
    if (isCpuGenerationII(type))
        return GetProductName(true);
    if (type == 255)
        return QStringLiteral("---");
    return QStringLiteral("Unknow No: %1").arg(type);
}

// Shared by both module confirmations: identify Slot of the current device and compare.
bool confirmModule(const std::function<bool(std::uint8_t)>& accepts, Prompter::Icon icon) {
    LinkState& s = linkState();
    // Slot may have changed since the last command, so the address is worked out again before
    // identifying.
    ComputeDeviceAddress();
    SetBusyWithMenus(true);
    modRozkazy::SendCommand(s.DeviceAddress, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 3);
    bool confirmed = false;
    // Silence returns false without the message below, which is only for a module that answered
    // with the wrong type.
    if (!s.NoAnswer) {
        confirmed = accepts(s.Answer[1]);
        if (!confirmed) {
            // The table has positions 0 to 4 per device, so a higher Slot falls back to the main
            // unit's entry. The message names the module the table expects, not the one that
            // answered.
            const auto& expected = s.ModuleTable[s.Rs485Address & 15][s.Slot <= 4 ? s.Slot : 0];
            prompter().message(icon, DefaultTitle(),
                               DictText(QStringLiteral("TxtMsg_014")) + u' ' +
                                   GetModuleName(expected[0], expected[1], s.Rs485Address, s.Slot, true),
                               Prompter::Buttons::Ok);
        }
    }
    // Reached whether the module answered or not, so Busy does not stay set.
    SetBusyWithMenus(false);
    return confirmed;
}

// The firmware of the main unit that decides the layout of the configuration byte.
QString cpuFirmwareVersion() {
    if (const auto& hook = detectionHooks().cpuFirmwareVersion)
        return hook();
    const LinkState& s = linkState();
    // The upper four bits of the address give the device: 48 leads to row 3. Position 0 is its
    // main unit.
    const QString& text = s.ModuleVersionText[(s.DeviceAddress / 16) & 15][0];
    // A version not yet read counts as 0.0.0, which is below 10.3.5 and so selects the older
    // configuration layout.
    return text.isEmpty() ? QStringLiteral("0.0.0") : text;
}

bool newConfigLayout() {
    return VersionAtLeast(cpuFirmwareVersion(), QStringLiteral("10.3.5"));
}

} // namespace

QString GetModuleName(std::uint8_t typeCode, std::uint8_t subType, std::uint8_t device, std::uint8_t slot,
                      bool withVersion) {
    deviceStatus().RoroRuSeen = false;
    QString name = baseModuleName(typeCode);
    if (modulekind::isIrModule(typeCode))
        name += irGasSuffix(subType);
    // The slot limit keeps the index inside the version table; a higher slot gets the name alone.
    if (withVersion && typeCode != 255 && slot <= 4)
        name += QStringLiteral(", ") + linkState().ModuleVersionText[device & 15][slot];
    return name;
}

QString DeviceListText(std::uint8_t device) {
    const auto& mainUnit = linkState().ModuleTable[device & 15][0];
    const QString name = IsDevicePresent(device) ? GetModuleName(mainUnit[0], mainUnit[1], device, 0, true)
                                                 : QStringLiteral("---");
    return QStringLiteral("%1. ").arg(device) + name;
}

QString GetProductName(bool generationII) {
    // A named edition decides alone; generationII matters only when none of them matches.
    const QString& edition = appState().Edition;
    if (edition == u"kelda")
        return DictText(QStringLiteral("Txt_Kelda"));
    if (edition == u"bralvent")
        return QStringLiteral("Bralvent CGM");
    if (edition == u"harlund")
        return QStringLiteral("HarlundM");
    if (edition == u"fluvan")
        return QStringLiteral("Fluvan");
    return generationII ? DictText(QStringLiteral("Txt_Orvix")) : QStringLiteral("Orvix III");
}

bool IsSensorModule(std::uint8_t device, std::uint8_t slot) {
    // Must precede the lookup, as the table's positions end at 4.
    if (slot > 4)
        return false;
    return modulekind::isSensorModule(linkState().ModuleTable[device & 15][slot][0]);
}

bool IsDevicePresent(std::uint8_t device) {
    const std::uint8_t type = linkState().ModuleTable[device & 15][0][0];
    return type != 0 && type != 255;
}

std::uint8_t CountDevices() {
    if (!linkState().Rs485Mode)
        return IsDevicePresent(0) ? 1 : 0;
    std::uint8_t count = 0;
    // Starts at 1 because device 0 stands for the single link and is not a bus address.
    for (std::uint8_t d = 1; d <= 15; ++d)
        if (IsDevicePresent(d))
            ++count;
    return count;
}

std::uint8_t PickRs485Address() {
    const LinkState& s = linkState();
    // The present choice is tried first, so a new scan does not move the user to another device.
    // If it is gone, the search goes upward: with 4 and 9 found, 4 is picked.
    if (s.ModuleTable[s.Rs485Address & 15][0][0] != 255)
        return s.Rs485Address;
    for (std::uint8_t d = 1; d <= 15; ++d)
        if (s.ModuleTable[d][0][0] != 255)
            return d;
    return 0;
}

void SelectRs485Device() {
    // The order matters: the device address and the port settings both follow from the address
    // picked here.
    linkState().Rs485Address = PickRs485Address();
    ComputeDeviceAddress();
    ConfigureSerialPort();
}

void ReadCpuConfig() {
    const LinkState& s = linkState();
    DeviceStatusState& status = deviceStatus();
    // Offline only the work mode is marked unknown; HardwareVariant keeps its last value, which
    // the naming of type 27 still uses.
    if (s.NoAnswer) {
        status.CpuWorkMode = 255;
        return;
    }
    modRozkazy::ReadCell(0);
    status.CpuWorkMode = s.CellBytes[1];
    status.HardwareVariant = s.CellBytes[2];
}

QString ReadSerialNumber() {
    LinkState& s = linkState();
    if (s.NoAnswer)
        return QStringLiteral("---");
    QString text;
    // Reads again, up to 11 times, while the number is longer than eight digits; four bytes of
    // 255, for example, give 4294967295. After the last try the text is returned as it is.
    for (int read = 0; read < 11; ++read) {
        modRozkazy::ReadCell(3);
        // The cell holds the number low byte first: 78, 97, 188, 0 give 12345678. The casts keep
        // the shift by 24 unsigned.
        const quint32 value = quint32(s.CellBytes[1]) | quint32(s.CellBytes[2]) << 8 |
                              quint32(s.CellBytes[3]) << 16 | quint32(s.CellBytes[4]) << 24;
        text = QStringLiteral("%1").arg(value, 8, 10, QLatin1Char('0'));
        if (text.size() == 8)
            break;
    }
    return text;
}

void ReadDeviceStatus(bool suppressWarning) {
    const LinkState& s = linkState();
    if (s.NoAnswer)
        return;
    // The 1 after the command asks for the status page instead of the identity, so the answer
    // bytes below are not a type and version.
    modRozkazy::SendCommand(s.DeviceAddress, modRozkazy::CmdIdentify, 1, 0, 0, 0, 0, 0, suppressWarning, 3);
    DeviceStatusState& status = deviceStatus();
    status.StatusPotBase = s.Answer[1];
    status.StatusPotAux = s.Answer[2];
    status.StatusHeater = s.Answer[3];
    status.StatusHealth = s.Answer[4];
}

void ReadConfigBits() {
    const LinkState& s = linkState();
    // Bits of a read that went unanswered would be 255s: the last good bits stay.
    std::array<std::uint8_t, 8> bits{};
    const auto takeBits = [&bits](std::uint8_t byte) {
        for (int n = 0; n < 8; ++n)
            bits[n] = std::uint8_t(GetBit(byte, n));
    };
    // The newer layout and single-sensor units hold all eight bits in cell 0; otherwise they come
    // from cell 1, with bit 0 taken from cell 0.
    if (newConfigLayout() || modulekind::isSingleSensorCpu(s.ModuleType)) {
        modRozkazy::ReadCell(0);
        if (s.NoAnswer)
            return;
        // CellBytes counts from 1, so index 4 is the byte that WriteConfigBits addresses as 3.
        takeBits(s.CellBytes[4]);
    } else {
        modRozkazy::ReadCell(1);
        if (s.NoAnswer)
            return;
        // The bits are taken out now because the next ReadCell replaces CellBytes.
        takeBits(s.CellBytes[4]);
        modRozkazy::ReadCell(0);
        if (s.NoAnswer)
            return;
        // Overrides the bit 0 read from cell 1; only the value 1 counts as set.
        bits[0] = s.CellBytes[4] == 1 ? 1 : 0;
    }
    deviceStatus().ConfigBits = bits;
}

bool WriteConfigBits() {
    const auto& bits = deviceStatus().ConfigBits;
    std::uint8_t byte = 0;
    // Packs the flags with bit 0 lowest: flags 0 and 2 set give 5.
    for (int n = 0; n < 8; ++n)
        if (bits[n])
            byte = std::uint8_t(byte | (1 << n));
    if (newConfigLayout()) {
        modRozkazy::WriteCellByte(0, 3, byte);
        return !linkState().NoAnswer;
    }
    modRozkazy::WriteCellByte(1, 3, byte);
    // Saved before the second write, which sets NoAnswer anew. That write is sent even if the
    // first went unanswered, and success needs both.
    const bool answered = !linkState().NoAnswer;
    modRozkazy::WriteCellByte(0, 3, bits[0] ? 1 : 0);
    return answered && !linkState().NoAnswer;
}

void ReadCells70To79() {
    const LinkState& s = linkState();
    // The analogue-output module on its own is not asked for these cells, and the array keeps its
    // previous values.
    if (s.AoModuleMode)
        return;
    for (int i = 0; i < 10; ++i) {
        modRozkazy::ReadCell(70 + i);
        deviceStatus().Cells70To79[i] = s.CellBytes[1];
    }
}

bool CheckModuleType(std::uint8_t expectedType) {
    return confirmModule([expectedType](std::uint8_t type) { return type == expectedType; },
                         Prompter::Icon::None);
}

bool CheckCpuModule() {
    // Slot stays 0 after the call, so a caller working on another slot must set it again.
    linkState().Slot = 0;
    return confirmModule(modulekind::isMainUnit, Prompter::Icon::Error);
}

} // namespace modMain

namespace modFactory {

void CopyChannelGasType() {
    const LinkState& s = linkState();
    DeviceStatusState& status = deviceStatus();
    modRozkazy::ReadCell(256);
    // Saved because reading cell 79 replaces NoAnswer, and the gas code below is taken out before
    // CellBytes is replaced too.
    const bool gasRead = !s.NoAnswer;
    status.IrGasType = s.CellBytes[1];
    modRozkazy::ReadCell(79);
    if (!gasRead || s.NoAnswer)
        return;
    // With gas code 5 and cell 79 read as 1, 20, 30, 40, the cell becomes 5, 20, 30, 40.
    modRozkazy::WriteCell(79, status.IrGasType, s.CellBytes[2], s.CellBytes[3], s.CellBytes[4]);
}

} // namespace modFactory
