#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// Buffers, flags and settings of the analyser link, shared by every window that talks to
// the analyser. One instance; tests reset it with resetLinkState().
struct LinkState {
    // Last answer, bytes 0..7, preset to 255 before every try; byte 0 echoes the command.
    std::array<std::uint8_t, 8> Answer{255, 255, 255, 255, 255, 255, 255, 255};
    // The whole last answer as received; empty (no value) until an answer arrives.
    std::optional<QByteArray> RawAnswer;
    // Data bytes of the last cell or channel read, indexes 1..4 (index 0 unused).
    std::array<std::uint8_t, 5> CellBytes{255, 255, 255, 255, 255};
    bool NoAnswer = true;
    bool CommandInProgress = false;
    // The last command was turned away because another was under way: NoAnswer is set for its
    // caller, but the analyser was not asked, so it says nothing about the link. Cleared when a
    // command starts and when one ends. RefusedCommands counts every refusal.
    bool CommandRefused = false;
    int RefusedCommands = 0;
    bool TooManyBytes = false;
    std::uint8_t CommandTicks = 0;
    std::uint8_t TickLimit = 2;
    bool SuppressAnswerWarning = false;
    // Before the next serial request the line must have been quiet this many milliseconds,
    // counted from QuietOwedSince (or from the last byte, when that came later): owed after a
    // try that timed out and after an answer that came on a retry following a time-out (then
    // lengthened by what was left of that try's time-out), so that a late answer is never
    // taken for a later command's. 0 when nothing is owed.
    int QuietOwedMs = 0;
    QElapsedTimer QuietOwedSince;

    // Addressing: DeviceAddress = Slot + 16 x Rs485Address.
    std::uint8_t Slot = 0;
    std::uint8_t Rs485Address = 0;
    std::uint8_t DeviceAddress = 0;
    bool Rs485Mode = false;
    // The RS485 mode the settings file keeps: as read from it, as the user chose it, or as a
    // detection that found analysers left it. A switch that no scan confirmed is not kept.
    bool Rs485ModeToSave = false;
    bool DkmTunnel = false;

    // Per RS485 device 0..15 and slot position 0..4: module type (255 empty), sub-type,
    // baud index into BaudTable (255 empty).
    using ModuleEntry = std::array<std::uint8_t, 3>;
    std::array<std::array<ModuleEntry, 5>, 16> ModuleTable = emptyModuleTable();
    // Firmware of each module: major, minor, build; and as text (a.b.c main unit, a.b slot).
    std::array<std::array<std::array<std::uint16_t, 3>, 5>, 16> ModuleVersion{};
    std::array<std::array<QString, 5>, 16> ModuleVersionText;
    // ModuleTypeCode of the target at DeviceAddress.
    std::uint8_t ModuleType = 255;

    // What detection found besides the module table, and how the next connection runs.
    bool AoModuleMode = false; // no analyser, but a stand-alone analogue-output module
    bool DkmDisplay = false;   // a display/recorder module answered
    // The serial port is lent to the outside firmware loader: it stays closed until that ends.
    bool PortLentOut = false;
    bool SkipDetection = false;     // the next connection keeps the module table
    bool ConnectInProgress = false; // turns a nested connection away

    // Serial port: a device name from the port list ("ttyUSB0") or a path ("/dev/pts/3");
    // empty = not chosen.
    QString ComPort;
    // ComPort came from the command line: the settings file keeps its own port, unless the
    // user chooses a port in the connection settings window during the run.
    bool ComPortForOneRun = false;
    QString ComSettings = QStringLiteral("115200,N,8,1");
    std::array<QString, 3> BaudTable{QStringLiteral("115200,N,8,1"), QStringLiteral("38400,N,8,1"),
                                     QStringLiteral("19200,N,8,1")};
    QStringList ComPortList;
    // Why the serial port last failed to open (port and reason), empty after a good open.
    QString PortError;

    // Network link.
    std::uint8_t LinkType = 0; // 0 serial, 1 network
    bool TcpMode = false;
    QString TcpHost;
    QString TcpSerial;
    std::uint16_t TcpRemotePort = 50505;
    // The answer gathered by the waiting command; at most TcpGatherLimit bytes.
    QByteArray TcpData;
    bool TcpDataArrived = false;
    bool TcpSendLock = false;
    // The connection dropped under an established link: commands fail at once until the user
    // connects again. TcpMode stays set, so that no command falls back to the serial port.
    bool TcpLinkLost = false;
    // How many bytes the waiting command may gather; 0 while no command waits (arrivals are
    // dropped then). TcpOverflow: more arrived than that.
    qsizetype TcpGatherLimit = 0;
    bool TcpOverflow = false;

    // Tick lengths of the command timer; tests shorten them.
    int CommandTickMs = 100;
    int TcpTickMs = 500;
    int TcpConnectMs = 5000;

    static std::array<std::array<ModuleEntry, 5>, 16> emptyModuleTable() {
        std::array<std::array<ModuleEntry, 5>, 16> table;
        for (auto& device : table)
            for (auto& entry : device)
                entry.fill(255);
        return table;
    }
};

LinkState& linkState();
void resetLinkState();

namespace modMain {
// The analyser failed to answer: NoAnswer is set by a command that was sent, not by one the
// program turned away. The menus and the status bar judge the link by this.
bool AnalyserSilent();
} // namespace modMain

namespace modMain {
// Outside RS485 mode Rs485Address is forced to 0; DeviceAddress := Slot + 16 x Rs485Address.
std::uint8_t ComputeDeviceAddress();
// The module type at a position 0..4 of the device of DeviceAddress; 255 for other positions.
std::uint8_t ModuleTypeInCurrentDevice(int position);
// The module type of the target: device DeviceAddress div 16, position DeviceAddress mod 16.
std::uint8_t ModuleTypeAtDeviceAddress();
// The module-table entries, firmware versions and version texts of device `from` move to
// device `to`; `from` is left empty (255s, no version).
void MoveDeviceEntries(std::uint8_t from, std::uint8_t to);
} // namespace modMain
