#pragma once

#include <QString>

#include <cstdint>

// Which window serves a module, by its type code, and which calibration window a
// calibration item opens.
enum class ModuleWindow {
    None,              // no window: the "TxtMsg_013" box
    IrTwoChannel,      // frmRizuZA2ch
    IrTwoChannelNewer, // frmRizuZA2ch_lumen
    Electrochemical,   // frmDodeRiri
    Temperature,       // frmRuveRaza
    AnalogueInputs,    // frmAnaInUser
    MultiSensor,       // frmZuveVodav
    CpuGenerationIII,  // frmOrvixCPU_3
    StandAloneIr,      // frmMiniOrvixRizuZA
    CpuGenerationII,   // frmOrvixCPU
};

enum class CalibrationWindow {
    None,                 // the "Module error! Slot type:" box
    MiniAnalyserTwoPoint, // frm2PointCalibration_miniOrvix
    CpuOnePoint,          // frm1PointCalibration_CPU
    SlotTwoPoint,         // frm2PointCalibration
    SlotOnePoint,         // frm1PointCalibration
};

ModuleWindow ModuleWindowFor(std::uint8_t type);
// True for the windows whose module is confirmed as a main unit rather than by its type.
bool ConfirmsAsCpu(ModuleWindow window);
// The calibration window of slot position 0..3 holding a module of the given type.
CalibrationWindow CalibrationWindowFor(int slot, std::uint8_t type);

namespace modMain {

// Slot := slot, then OpenModuleForm; nothing while the analyser does not answer.
void OpenSlotServiceForm(std::uint8_t slot);
// Confirms the module at DeviceAddress and opens its window in a window session.
void OpenModuleForm();
// The calibration item of slot 0..3.
void OpenCalibrationForm(std::uint8_t slot);

} // namespace modMain
