/*
 * Finds and opens the window that serves a module, either for service or for calibration.
 * ModuleWindowFor, ConfirmsAsCpu and CalibrationWindowFor are plain lookups from a type code to an
 * enum value, and the functions in modMain act on their answers through the shared LinkState. Slot
 * has to be set before the device address is computed, and the address before the type is read. A
 * window is shown only inside a form session, and when none fits or the module is not confirmed,
 * EndFormSession(true) is called instead.
 */
#include "app/ModuleDispatch.h"

#include "app/MDIGlowne.h"
#include "core/AppState.h"
#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "io/frmAnaInUser.h"
#include "ir/newer/frmRizuZA2ch_lumen.h"
#include "ir/slot/frm2PointCalibration.h"
#include "ir/slot/frmRizuZA2ch.h"
#include "ir/standalone/frm2PointCalibration_miniOrvix.h"
#include "ir/standalone/frmMiniOrvixRizuZA.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/WindowSession.h"
#include "modules/base/DialogSeam.h"
#include "modules/cpu/frm1PointCalibration_CPU.h"
#include "modules/cpu/frmOrvixCPU.h"
#include "modules/cpu/frmOrvixCPU_3.h"
#include "modules/slot/frm1PointCalibration.h"
#include "modules/slot/frmDodeRiri.h"
#include "modules/slot/frmRuveRaza.h"
#include "modules/slot/frmZuveVodav.h"

namespace {

// Modal unless the frame log is open; the window goes when it closes.
void show(QDialog* window) {
    modulewindow::ShowDeviceWindow(window);
}

// Expects BeginFormSession to have been called, as OpenModuleForm does just before.
void showWindow(ModuleWindow window) {
    switch (window) {
    case ModuleWindow::CpuGenerationIII:
        show(new frmOrvixCPU_3(mainWindow()));
        return;
    case ModuleWindow::CpuGenerationII:
        show(new frmOrvixCPU(mainWindow()));
        return;
    case ModuleWindow::IrTwoChannel:
        show(new frmRizuZA2ch(mainWindow()));
        return;
    case ModuleWindow::IrTwoChannelNewer:
        show(new frmRizuZA2ch_lumen(mainWindow()));
        return;
    case ModuleWindow::Electrochemical:
        show(new frmDodeRiri(mainWindow()));
        return;
    case ModuleWindow::Temperature:
        show(new frmRuveRaza(mainWindow()));
        return;
    case ModuleWindow::MultiSensor:
        show(new frmZuveVodav(mainWindow()));
        return;
    case ModuleWindow::StandAloneIr:
        show(new frmMiniOrvixRizuZA(mainWindow()));
        return;
    case ModuleWindow::AnalogueInputs:
        show(new frmAnaInUser(mainWindow()));
        return;
    case ModuleWindow::None: // refused before a session begins
        return;
    }
}

} // namespace

// The first group that matches decides, so a type that belongs to two groups gets the window
// tested earlier. A type in no group gives None, which OpenModuleForm reports to the user.
ModuleWindow ModuleWindowFor(std::uint8_t type) {
    using namespace modulekind;
    if (isIrTwoChannel(type))
        return ModuleWindow::IrTwoChannel;
    if (isIrTwoChannelNewer(type))
        return ModuleWindow::IrTwoChannelNewer;
    if (isElectrochemical(type))
        return ModuleWindow::Electrochemical;
    if (isTemperature(type))
        return ModuleWindow::Temperature;
    if (isAnalogueInput(type))
        return ModuleWindow::AnalogueInputs;
    if (isMultiSensor(type))
        return ModuleWindow::MultiSensor;
    if (isCpuGenerationIII(type))
        return ModuleWindow::CpuGenerationIII;
    if (isStandAloneIr(type))
        return ModuleWindow::StandAloneIr;
    if (isCpuGenerationII(type))
        return ModuleWindow::CpuGenerationII;
    return ModuleWindow::None;
}

bool ConfirmsAsCpu(ModuleWindow window) {
    return window == ModuleWindow::CpuGenerationIII || window == ModuleWindow::StandAloneIr ||
           window == ModuleWindow::CpuGenerationII;
}

// Slot 0 has a window for every type: 27 gives the mini analyser's, any other value the CPU one.
// None can therefore come only from the other slots.
CalibrationWindow CalibrationWindowFor(int slot, std::uint8_t type) {
    if (slot == 0)
        return type == 27 ? CalibrationWindow::MiniAnalyserTwoPoint : CalibrationWindow::CpuOnePoint;
    if (modulekind::isIrFamily(type))
        return CalibrationWindow::SlotTwoPoint;
    if (modulekind::isElectrochemical(type))
        return CalibrationWindow::SlotOnePoint;
    return CalibrationWindow::None;
}

namespace modMain {

void OpenSlotServiceForm(std::uint8_t slot) {
    if (AnalyserSilent())
        return;
    // Written only after the silence test, so a refused call leaves the previous slot selected.
    linkState().Slot = slot;
    OpenModuleForm();
}

void OpenModuleForm() {
    LinkState& s = linkState();
    ComputeDeviceAddress();
    s.ModuleType = ModuleTypeAtDeviceAddress();
    const ModuleWindow window = ModuleWindowFor(s.ModuleType);
    // When nothing opens, the program goes back to the main unit, so that the main window's
    // commands never address a slot outside a window session.
    if (window == ModuleWindow::None) {
        prompter().error(DefaultTitle(), DictText(QStringLiteral("TxtMsg_013")));
        EndFormSession(true);
        return;
    }
    // The module is confirmed before the session begins, so a failed check ends here with no
    // window created.
    const bool confirmed = ConfirmsAsCpu(window) ? CheckCpuModule() : CheckModuleType(s.ModuleType);
    if (!confirmed) {
        EndFormSession(true);
        return;
    }
    BeginFormSession();
    showWindow(window);
}

void OpenCalibrationForm(std::uint8_t slot) {
    LinkState& s = linkState();
    if (AnalyserSilent())
        return;
    // The session begins before the module type is known, unlike in OpenModuleForm, so the branch
    // for None below has to end it.
    BeginFormSession();
    s.Slot = slot;
    ComputeDeviceAddress();
    // Without RS485 the module table is read at row 0. The mask in the next statement keeps the
    // row within 0..15, so an address of 18 would read row 2.
    const std::uint8_t device = s.Rs485Mode ? s.Rs485Address : 0;
    const std::uint8_t type = s.ModuleTable[device & 15][slot][0];
    const CalibrationWindow window = CalibrationWindowFor(slot, type);
    if (window == CalibrationWindow::None) {
        // Back to the main unit, so that the main window's commands never address the slot.
        prompter().error(DefaultTitle(), QStringLiteral("Module error! Slot type:") + QString::number(type));
        EndFormSession(true);
        return;
    }
    if (window == CalibrationWindow::SlotTwoPoint)
        show(new frm2PointCalibration(mainWindow()));
    else if (window == CalibrationWindow::CpuOnePoint)
        show(new frm1PointCalibration_CPU(mainWindow()));
    else if (window == CalibrationWindow::SlotOnePoint)
        show(new frm1PointCalibration(mainWindow()));
    else if (window == CalibrationWindow::MiniAnalyserTwoPoint)
        show(new frm2PointCalibration_miniOrvix(mainWindow()));
}

} // namespace modMain
