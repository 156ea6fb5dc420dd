/*
 * Finds the connected hardware by sending identify commands and reading the shared linkState(),
 * where a transfer leaves its reply and NoAnswer. NawiazKontakt opens the port and runs
 * WykryjOrvixy, whose detect() empties the module table and then probes a single link or scans bus
 * devices 1 to 15, at baud indexes 0 and 1. A main unit that answers is stored with its version,
 * and a type with slots has those queried too. The reply buffer is shared, so values must be taken
 * from Answer before the next command goes out. When no analyser is counted, the analogue-output
 * module is probed last.
 */
#include "link/Detection.h"

#include "core/AppState.h"
#include "core/ModuleKinds.h"
#include "core/ProgramVersion.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "core/Waits.h"
#include "link/AnalyserClock.h"
#include "link/CommandLayer.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/PointerScope.h"
#include "link/Transport.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"

#include <exception>

namespace modMain {

namespace {

void emptyModuleTable() {
    LinkState& s = linkState();
    // What a previous detection found of the display/recorder module is no longer known.
    s.DkmDisplay = false;
    s.DkmTunnel = false;
    s.ModuleTable = LinkState::emptyModuleTable();
    // Versions are held outside ModuleTable and need their own clearing; otherwise a device that
    // has gone silent would keep the version of an earlier detection. 255 stands for a part not
    // read.
    for (auto& device : s.ModuleVersion)
        for (auto& parts : device)
            parts.fill(255);
    for (auto& device : s.ModuleVersionText)
        for (auto& text : device)
            text.clear();
}

// Takes the table of a freshly constructed LinkState, so the probes at indexes 0 and 1 start from
// the default settings whatever the table held before.
void fillBaudTable() {
    linkState().BaudTable = LinkState{}.BaudTable;
}

// Closes the port and opens it again at baud index j.
void reopenAt(int j) {
    LinkState& s = linkState();
    s.ComSettings = s.BaudTable[j];
    OpenSerialPort(true);
}

// Identifies the main unit of `device` (in Answer) and what sits in its slots.
void storeMainUnit(std::uint8_t device, int baudIndex) {
    LinkState& s = linkState();
    // Must come before DetectSlotModules: it reads the identity bytes from Answer, which the slot
    // queries overwrite.
    StoreCpuVersion(device);
    s.ModuleTable[device][0][0] = s.Answer[1];
    // Keeps the index, 0 or 1, at which this device answered, because devices on one bus may
    // differ in baud rate.
    s.ModuleTable[device][0][2] = std::uint8_t(baudIndex);
    if (modulekind::isCpuWithSlots(s.Answer[1]))
        DetectSlotModules(device);
    // Can run after the slot queries because it starts from the stored version, not from the
    // identity answer.
    CheckProgramVersion(device);
}

void scanRs485Bus() {
    LinkState& s = linkState();
    for (std::uint8_t d = 1; d <= 15; ++d) {
        for (int j = 0; j <= 1; ++j) {
            reopenAt(j);
            RedrawStatusBar();
            WaitTicks(2);
            const QString panel = DictText(QStringLiteral("TxtMDIG_100")) + QStringLiteral(" #%1").arg(d);
            ShowInStatusPanel(panel);
            // The device number goes in the upper four bits and the slot in the lower four, so
            // device 3 is addressed as 48, with slot 0 for its main unit.
            modRozkazy::SendCommand(std::uint8_t(16 * d), modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 2);
            if (s.Answer[0] != modRozkazy::CmdIdentify)
                continue;
            ShowInStatusPanel(panel + QStringLiteral(" - ") + DictText(QStringLiteral("TxtMDIG_101")) + u'!');
            storeMainUnit(d, j);
            // A device that has answered is not tried at the other baud index, which would
            // overwrite its entry.
            break;
        }
    }
    // The scan leaves the port at the last baud index tried. If device 3 answered at index 0 and
    // device 15 stayed silent, the port is still at index 1, so it must be configured for the
    // picked device before the list hook runs.
    SelectRs485Device();
    callHook(detectionHooks().rebuildRs485DeviceList);
}

enum class SingleOutcome { NoneAnswered, Found, TooManyBytes };

SingleOutcome probeSingleAnalyser() {
    LinkState& s = linkState();
    for (int j = 0; j <= 1; ++j) {
        reopenAt(j);
        RedrawStatusBar();
        // Only bytes of this probe may count as analysers answering over one another.
        s.TooManyBytes = false;
        modRozkazy::SendCommand(0, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, false, 2);
        // Tested before NoAnswer so that surplus bytes lead to the bus scan instead of a try at
        // the next baud index.
        if (s.TooManyBytes)
            return SingleOutcome::TooManyBytes;
        if (s.NoAnswer)
            continue;
        storeMainUnit(0, j);
        // The queries inside storeMainUnit can also bring surplus bytes. What was stored by then
        // does not survive, since detect() empties the table before it scans the bus.
        if (s.TooManyBytes)
            return SingleOutcome::TooManyBytes;
        DetectDkmModule();
        return SingleOutcome::Found;
    }
    return SingleOutcome::NoneAnswered;
}

// The one device found on the bus becomes device 0 of a single link.
void moveLoneDeviceToZero() {
    LinkState& s = linkState();
    // The address is picked while the table still holds the device at its bus position; with only
    // device 5 present, entry 5 moves to 0.
    const std::uint8_t from = PickRs485Address();
    s.Rs485Mode = false;
    MoveDeviceEntries(from, 0);
    ComputeDeviceAddress();
}

// Settles the link mode from the number of devices found. If a single link gave too many bytes and
// the scan finds only device 5, it becomes device 0 and single mode is kept without a message; if
// it finds three, the user is told and RS485 mode is kept. With none found, Rs485ModeToSave is
// left untouched.
void afterScan(bool switchedToRs485) {
    LinkState& s = linkState();
    const std::uint8_t devices = CountDevices();
    if (devices == 0) {
        // "Too many bytes" that no scan confirmed was noise, not a bus: the link stays single.
        if (switchedToRs485) {
            s.Rs485Mode = false;
            ComputeDeviceAddress();
        }
        RedrawStatusBar();
        return;
    }
    // The last query of a scan often goes to an absent device or slot and leaves NoAnswer set,
    // although analysers were found.
    s.NoAnswer = false;
    if (s.Rs485Mode && devices == 1)
        moveLoneDeviceToZero();
    else if (s.Rs485Mode && switchedToRs485)
        prompter().information(DictText(QStringLiteral("Txt_Orvix")), DictText(QStringLiteral("TxtMsg_155")));
    // Analysers found: the mode detection ended in is the one to keep.
    s.Rs485ModeToSave = s.Rs485Mode;
    RedrawStatusBar();
    // DkmDisplay can be true here only after a single-link probe, since the bus scan does not
    // query that module and emptyModuleTable cleared the flag.
    if (s.DkmDisplay)
        SyncDkmClock();
    else
        CheckAnalyserClock();
}

void detect() {
    LinkState& s = linkState();
    bool switchedToRs485 = false;
    // Runs at most twice: a second pass happens only after Rs485Mode was set below, and that
    // branch ends the loop.
    for (;;) {
        emptyModuleTable();
        fillBaudTable();
        s.NoAnswer = true;
        if (s.Rs485Mode) {
            scanRs485Bus();
            break;
        }
        const SingleOutcome outcome = probeSingleAnalyser();
        if (outcome != SingleOutcome::TooManyBytes)
            break;
        // Several analysers answered at once: they share an RS485 bus.
        s.Rs485Mode = true;
        switchedToRs485 = true;
    }
    afterScan(switchedToRs485);
}

// Rethrows the stored exception to regain its type; anything not derived from std::exception gets
// a fixed text.
QString exceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

void NawiazKontakt() {
    LinkState& s = linkState();
    DetectionHooks& hooks = detectionHooks();
    if (s.ConnectInProgress)
        return;
    // Set before the first hook or wait can lead back into this function.
    s.ConnectInProgress = true;
    // Open windows' polls wait for the detection's waits.
    const sequences::WindowSequence connection;
    // Everything that may fail runs inside this block, so the steps after it still clear
    // ConnectInProgress and enable the main window again.
    try {
        callHook(hooks.setMainWindowEnabled, false);
        s.NoAnswer = true;
        RedrawStatusBar();
        callHook(hooks.setStatusPanel, StatusPanel2, DictText(QStringLiteral("TxtMDIG_046")));
        if (s.ComPort.isEmpty()) {
            callHook(linkIo().showConnectionSettings);
        } else {
            ConfigureSerialPort();
            const bool open = OpenSerialPort(false);
            s.NoAnswer = true;
            s.AoModuleMode = false;
            if (open) {
                // With SkipDetection the module table is not refilled, so CountDevices below
                // judges the entries already in it.
                if (!s.SkipDetection)
                    WykryjOrvixy();
                // The analogue-output probe is sent only when no analyser was counted, because &&
                // stops at a false left side. The message therefore means that both searches
                // failed.
                if (CountDevices() == 0 && ProbeAoModule() == 0)
                    prompter().information(DictText(QStringLiteral("TxtMsg_018")),
                                           DictText(QStringLiteral("TxtMsg_078")));
                else
                    s.NoAnswer = false;
                if (!s.NoAnswer)
                    callHook(hooks.rebuildBlockCatalogue);
            } else {
                // The system's reason (no such device, no permission) follows the text.
                prompter().error(QStringLiteral("Port ") + s.ComPort,
                                 DictText(QStringLiteral("TxtMDIG_045")) + QStringLiteral("\n\n") +
                                     s.PortError);
            }
        }
    } catch (...) {
        ReportError(QStringLiteral("NawiazKontakt"),
                    RunTimeError{1, QString(), exceptionText(std::current_exception())});
        ShowInStatusPanel(DictText(QStringLiteral("TxtMDIG_045")));
    }
    s.ConnectInProgress = false;
    // The argument asks for the main unit's configuration to be read again, which makes no sense
    // when only the analogue-output module is connected.
    callHook(hooks.refreshMenus, !s.AoModuleMode);
    callHook(hooks.setMainWindowEnabled, true);
    if (s.AoModuleMode)
        s.NoAnswer = false;
    callHook(hooks.refreshStatusBar, s.AoModuleMode);
}

void WykryjOrvixy() {
    LinkState& s = linkState();
    DetectionHooks& hooks = detectionHooks();
    callHook(hooks.settingsWindowDetecting, true);
    BeginFormSession();
    {
        PointerScope hourglass(Qt::WaitCursor);
        try {
            // Caught here so that the window hook and the form session opened above are closed
            // after a failed detection too; ModuleType then follows whatever the table holds.
            detect();
        } catch (...) {
            ReportError(QStringLiteral("WykryjOrvixy"),
                        RunTimeError{1, QString(), exceptionText(std::current_exception())});
        }
        s.ModuleType = ModuleTypeAtDeviceAddress();
        callHook(hooks.settingsWindowDetecting, false);
        EndFormSession(false);
    }
}

void DetectSlotModules(std::uint8_t device) {
    LinkState& s = linkState();
    const QString searching = DictText(QStringLiteral("TxtMsg_149"));
    for (std::uint8_t slot = 1; slot <= 3; ++slot) {
        ShowInStatusPanel(searching + QStringLiteral(" %1").arg(slot));
        // Device 2, slot 3 gives address 35. A silent slot is skipped without a write, so during
        // detection its entry stays empty.
        modRozkazy::SendCommand(std::uint8_t(slot + 16 * device), modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0,
                                false, 3);
        // A wrong echo on the last try is no identity answer.
        if (s.NoAnswer || s.Answer[0] != modRozkazy::CmdIdentify)
            continue;
        s.ModuleVersionText[device][slot] = QStringLiteral("%1.%2").arg(s.Answer[2]).arg(s.Answer[3]);
        s.ModuleVersion[device][slot][0] = s.Answer[2];
        s.ModuleVersion[device][slot][1] = s.Answer[3];
        s.ModuleTable[device][slot][0] = s.Answer[1];
        s.ModuleTable[device][slot][1] = s.Answer[4];
        WaitTicks(10);
    }
    ShowInStatusPanel(searching + QStringLiteral(" VOC"));
    DetectVocSensor(device);
}

QString CpuVersionText(std::uint8_t type, std::uint8_t byte2, std::uint8_t byte3, std::uint8_t byte4) {
    // Three layouts exist. A CPU III with slots and byte2 above 13 packs two parts into byte3: 14
    // and 35 give 14.2.3. A generation II unit with byte2 below 8 sends a 16-bit number, low byte
    // first: 5, 1, 7 give 261.7. Other units send the three parts as they are.
    const auto three = [](int a, int b, int c) { return QStringLiteral("%1.%2.%3").arg(a).arg(b).arg(c); };
    if (modulekind::isCpuIIIWithSlots(type) && byte2 > 13)
        return three(byte2, byte3 / 16, byte3 % 16);
    if (modulekind::isCpuGenerationII(type) && byte2 < 8)
        return QStringLiteral("%1.%2").arg(byte2 + 256 * byte3).arg(byte4);
    return three(byte2, byte3, byte4);
}

void StoreCpuVersion(std::uint8_t device) {
    LinkState& s = linkState();
    const std::uint8_t type = s.Answer[1];
    const std::uint8_t b2 = s.Answer[2], b3 = s.Answer[3], b4 = s.Answer[4];
    // The cases below must match those of CpuVersionText, or the stored numbers and the displayed
    // text would disagree. The mask keeps the index within 0 to 15.
    auto& parts = s.ModuleVersion[device & 15][0];
    if (modulekind::isCpuIIIWithSlots(type) && b2 > 13)
        parts = {b2, std::uint16_t(b3 / 16), std::uint16_t(b3 % 16)};
    else if (modulekind::isCpuGenerationII(type) && b2 < 8)
        parts = {std::uint16_t(b2 + 256 * b3), b4, 0};
    else
        parts = {b2, b3, b4};
    s.ModuleVersionText[device & 15][0] = CpuVersionText(type, b2, b3, b4);
}

void CheckProgramVersion(std::uint8_t device) {
    LinkState& s = linkState();
    // Main units with a first version part below 14 are not asked for the program version they
    // need.
    if (s.ModuleVersion[device & 15][0][0] < 14)
        return;
    modRozkazy::SendCommand(std::uint8_t(16 * device), modRozkazy::CmdReadCell, 31, 0, 0, 0, 0, 0, true, 3);
    if (s.NoAnswer)
        return;
    const int a = s.Answer[2], b = s.Answer[3], c = s.Answer[4];
    // Weights the parts into one number: 1.4.1 gives 141, so a unit asking for 1.4.2, or 142,
    // triggers the warning. The order holds while minor and revision are single digits.
    const int own = ProgramVersionMajor * 100 + ProgramVersionMinor * 10 + ProgramVersionRevision;
    if (own >= a * 100 + b * 10 + c)
        return;
    prompter().warning(DefaultTitle(), DictText(QStringLiteral("TxtMsg_150")) +
                                           QStringLiteral(" %1.%2.%3!\n\n").arg(a).arg(b).arg(c) +
                                           DictText(QStringLiteral("TxtMsg_151")) + u'\n' +
                                           DictText(QStringLiteral("TxtMsg_152")));
}

void DetectDkmModule() {
    LinkState& s = linkState();
    // Cleared first so that either early exit leaves both flags false.
    s.DkmDisplay = false;
    s.DkmTunnel = false;
    s.NoAnswer = true;
    // Operation 9 identifies the module; byte 1 carries the operation, not an address.
    modRozkazy::SendCommand(9, modRozkazy::CmdDkm, 0, 0, 0, 0, 0, 0, false, 2);
    // A reply with 255 in byte 3 counts as no module, just like silence.
    if (s.NoAnswer || s.Answer[3] == 255)
        return;
    s.DkmDisplay = true;
    // The analogue-output module's probe, passed on by the display/recorder module.
    modRozkazy::SendCommand(9, modRozkazy::CmdTunnel, 0, 0, 0, 0, 0, 0, false, 3);
    if (!s.NoAnswer && s.Answer[3] == 0)
        s.DkmTunnel = true;
}

void DetectVocSensor(std::uint8_t device) {
    LinkState& s = linkState();
    // DeviceAddress is redirected to the main unit for this query and restored at the end; an
    // early return added in between would leave later commands going to the wrong target.
    const std::uint8_t remembered = s.DeviceAddress;
    // The division drops the slot: address 50 belongs to device 3.
    if (device == 255)
        device = s.DeviceAddress / 16;
    device &= 15;
    s.DeviceAddress = std::uint8_t(16 * device);
    modRozkazy::SendCommand(s.DeviceAddress, modRozkazy::CmdReadCell, 32, 0, 0, 0, 0, 0, true, 3);
    // The sensor counts as present only if cell 32 was answered with both bytes zero; anything
    // else marks position 4 empty.
    const bool voc = !s.NoAnswer && s.Answer[2] == 0 && s.Answer[3] == 0;
    s.ModuleTable[device][4][0] = voc ? modulekind::VocSensor : 255;
    s.ModuleTable[device][4][1] = voc ? 0 : 255;
    s.DeviceAddress = remembered;
}

int ProbeAoModule() {
    LinkState& s = linkState();
    // Sends an all-zero command with the module's own frame length in place of the analyser's.
    // Only a reply with 0 in byte 1 is accepted.
    modRozkazy::SendCommand(0, 0, 0, 0, 0, 0, 0, 0, true, 3, modRozkazy::AoModuleFrameLength,
                            modRozkazy::AoModuleFrameLength, false);
    if (s.NoAnswer || s.Answer[1] != 0)
        return 0;
    // Only set here, not cleared on failure; NawiazKontakt clears it before probing.
    s.AoModuleMode = true;
    return 1;
}

} // namespace modMain
