/*
 * Shows the calibration and range settings of eight analogue output frames and keeps the controls
 * in step with the device. Construction sends the locks out once with the value 0, then connects
 * the edits and loads the settings. Loading reads the device into reading_, and the display step
 * copies reading_ into the controls. Controls are indexed by frame but reading_ by output, so each
 * access goes through aout::OutputOfFrame. Device calls can let events run and the window be
 * deleted meanwhile, so a QPointer is tested after them before a member is used.
 */
#include "io/frmServiceAnaOut.h"

#include "blocks/BlockCatalogue.h"
#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/CheckTextBox.h"
#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "io/AnaOutUserSettings.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

using modulewindow::Text;

namespace {

std::uint8_t serviceModuleType() {
    return linkState().ModuleType;
}

// A point that was not read shows as dashes, which keeps it apart from a point whose value is
// really 0.
QString pointText(const std::optional<std::uint16_t>& point) {
    return point ? QString::number(*point) : QStringLiteral("---");
}

} // namespace

frmServiceAnaOut::frmServiceAnaOut(QWidget* parent) : QDialog(parent) {
    buildWindow();
    ArrangeForDeviceType();
    ApplyLanguage();
    const QPointer<frmServiceAnaOut> self(this);
    {
        // The list runs from 0 without gaps, so an item's index equals its number and
        // WypelnijAnaOut can use the hardware variant directly as the index.
        const QSignalBlocker block(Combo3);
        for (int i = 0; i <= 255; ++i)
            Combo3->addItem(QString::number(i));
    }
    for (QComboBox* unit : Combo2) {
        const QSignalBlocker block(unit);
        unit->addItems({QStringLiteral("mV/uA"), QStringLiteral("Digs")});
        // Selected with signals blocked, so nothing is sent from here; the loop over chooseUnit
        // below does that once lockTime_ is 0.
        unit->setCurrentIndex(1);
    }
    // Each selection acts as a change of the unit: the locks go out with the value 0, on the
    // module with the lock time 0, which is read only below.
    lockTime_ = 0;
    for (int f = 0; f < FrameCount && self; ++f)
        chooseUnit(f);
    if (!self)
        return;
    lockTime_ = aoservice::LockTimeFromText(
        modMain::ReadIniValue(QStringLiteral("AnaOutIso"), QStringLiteral("LockDIG"), QStringLiteral("10")));
    // The handlers are in place before the first display, which is why WypelnijAnaOut and
    // showOutputMode block the signals of Combo3 and optFluvan while they set them.
    connectEdits();
    ReloadSettings();
}

frmServiceAnaOut::~frmServiceAnaOut() = default;

// Collects one table of element names and caption pieces, then applies it in a single pass. The
// texts depend on the module type as well as on the language, so a change of either calls for
// another run.
void frmServiceAnaOut::ApplyLanguage() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    const std::uint8_t type = serviceModuleType();
    const bool tenth = modulekind::isVelirE(type);
    // Both conditions must hold, and the result matters only for the lower calibration point of a
    // voltage frame, where the tenth range takes precedence over it.
    const bool lowHundred =
        linkState().ModuleTable[0][0][0] == 27 &&
        modMain::VersionAtLeast(modBlock::GetCpuFirmwareVersion(), QStringLiteral("8.9.1"));
    std::vector<modulewindow::Caption> table{
        {QStringLiteral("frmServiceAnaOut"), {Key("TxtSAO_001")}},
        {QStringLiteral("Command1"), {Key("Txt_Refresh")}},
        {QStringLiteral("Command2"), {Key("Txt_Factory")}},
        {QStringLiteral("Command3"), {Key("Txt_Save")}},
        {QStringLiteral("CancelButton"), {Key("Txt_Close")}},
    };
    const auto name = modulewindow::ElementName;
    static const char* const names[] = {" U1", " U2", " U3", " U4", " I1", " I2", " I3", " I4"};
    for (int f = 0; f < FrameCount; ++f) {
        const bool voltage = f < 4;
        const char* unit = voltage ? "frmAOU_029" : "frmAOU_030";
        if (tenth && f < 2)
            table.push_back({name("frmOut1", f),
                             {Key("TxtSAO_002"), Fixed(names[f]), Fixed(" (0..1"), Key(unit), Fixed(")")}});
        else
            table.push_back({name("frmOut1", f), {Key("TxtSAO_002"), Fixed(names[f])}});
        table.push_back({name("Label5", f), {Key("TxtSAO_003")}});
        table.push_back({name("Label3", f), {Key("TxtSAO_005")}});
        table.push_back({name("Label4", f), {Key("TxtSAO_006")}});
        table.push_back({name("Check2", f), {Key("TxtSAO_007")}});
        table.push_back({name("Command7", f), {Key("Txt_Catch")}});
        table.push_back({name("Command8", f), {Key("Txt_Catch")}});
        // The upper line picks the text for the low point, the next one for the high point. Frame
        // 5 is a current output and gets 4 and 20; frame 0 gets 0.2 and 1 on a tenth module,
        // otherwise 10 as its high point and 2 or 100 m as its low one. The trailing m stands
        // directly before the unit as its prefix.
        const char* low = !voltage ? " 4" : tenth ? " 0.2" : lowHundred ? " 100 m" : " 2";
        const char* high = !voltage ? " 20" : tenth ? " 1" : " 10";
        table.push_back({name("Label1", f), {Key("TxtSAO_004"), Fixed(low), Key(unit)}});
        table.push_back({name("Label2", f), {Key("TxtSAO_004"), Fixed(high), Key(unit)}});
        const bool tenthFrame = tenth && f < 2;
        // Each frame owns two neighbouring range buttons, 2f and 2f + 1: frame 5 has buttons 10
        // and 11. WypelnijAnaOut relies on the same numbering.
        table.push_back({name("Option0", 2 * f),
                         {Key(voltage ? (tenthFrame ? "frmAOU_025" : "frmAOU_020") : "frmAOU_018")}});
        table.push_back({name("Option0", 2 * f + 1),
                         {Key(voltage ? (tenthFrame ? "frmAOU_024" : "frmAOU_021") : "frmAOU_019")}});
    }
    modulewindow::ApplyCaptions(*this, table);
}

// The module type decides which frames are visible and which one of frmFluvan and frmPinLayout is
// shown. Hidden frames still exist and are still filled, so loops over all eight need no special
// case.
void frmServiceAnaOut::ArrangeForDeviceType() {
    const std::uint8_t type = serviceModuleType();
    const bool singleCpu = modulekind::isSingleSensorCpu(type);
    frmFluvan->setVisible(singleCpu);
    frmPinLayout->setVisible(!singleCpu);
    const QList<int> outputs = aout::ServiceWindowOutputs(type);
    for (int f = 0; f < FrameCount; ++f)
        frmOut1[std::size_t(f)]->setVisible(outputs.contains(aout::OutputOfFrame(f)));
}

// Works from the source held in reading_, not from the caption on the channel button, so reading_
// must have been filled first.
double frmServiceAnaOut::WyznaczPrzelicznik(int f) const {
    return aout::WyznaczPrzelicznik(reading_.Source[std::size_t(aout::OutputOfFrame(f))]);
}

// The order matters: SetControlStates derives the enabled states from coreState().Busy, so the
// busy state has to be changed before it runs.
void frmServiceAnaOut::setBusy(bool busy) {
    SetBusyWithMenus(busy);
    SetControlStates();
}

// Returns false only when the window was deleted during the read. True does not mean that each
// value arrived: the ones that did not stay empty and are displayed as dashes.
bool frmServiceAnaOut::CzytajNastawyAnaOut() {
    const sequences::WindowSequence reading;
    setBusy(true);
    const QPointer<frmServiceAnaOut> self(this);
    // The result goes into a local first, because reading_ no longer exists if the window was
    // deleted during the call.
    aoservice::ServiceReading r = aoservice::ReadServiceSettings(serviceModuleType());
    if (!self)
        return false;
    if (linkState().AoModuleMode) {
        // The module keeps no x values: the boxes show 0, which its check accepts.
        r.XMin.fill(0);
        r.XMax.fill(0);
    }
    reading_ = r;
    setBusy(false);
    return true;
}

// Copies reading_ into the controls of all frames, overwriting whatever was typed into the text
// boxes. The lock boxes are the exception: their state is taken from the controls and decides what
// is shown.
void frmServiceAnaOut::WypelnijAnaOut() {
    const std::uint8_t type = serviceModuleType();
    for (int f = 0; f < FrameCount; ++f) {
        const auto n = std::size_t(f);
        const auto k = std::size_t(aout::OutputOfFrame(f));
        const int source = reading_.Source[k];
        // The source number is checked before it is used as an index: the short name needs a
        // catalogue entry and the unit a number below BlockCount. A source that meets neither
        // leaves the button without text.
        const bool entry = BlockCatalogueTable::isEntry(source);
        QString caption = entry ? blockState().BlockTable[source].ShortName : QString();
        if (source < BlockCount)
            caption += u' ' + modMain::GetUnitName(blockState().BlockTable[source].Unit, type);
        btnChannel[n]->setText(caption);
        // Warns once for each visible frame whose source block is inactive. isVisibleTo asks
        // whether the frame would show if the window did; isVisible would be false during
        // construction, when the window is not yet open, and would suppress the warning.
        if (source < BlockCount && !blockState().BlockTable[source].Active &&
            !modulekind::isSingleSensorCpu(type) && !aoservice::ModuleIsTarget() &&
            frmOut1[n]->isVisibleTo(this))
            prompter().message(Prompter::Icon::None, QString(),
                               Text("TxtCpu_012") + u' ' + QString::number(f + 1) + u'\n' +
                                   Text("TxtBlk_012"),
                               Prompter::Buttons::Ok);
        Text1[n]->setText(pointText(reading_.CalLow[k]));
        Text2[n]->setText(pointText(reading_.CalHigh[k]));
        Text3[n]->setText(reading_.XMin[k] ? aout::FormatX(*reading_.XMin[k], source)
                                           : QStringLiteral("---"));
        Text4[n]->setText(reading_.XMax[k] ? aout::FormatX(*reading_.XMax[k], source)
                                           : QStringLiteral("---"));
        // The first option is 0..5 V on a voltage frame (code non-zero), 0..20 mA on a current one (code 0).
        const bool codeZero = reading_.RangeCode[k] == 0;
        // Voltage and current frames read the code in opposite senses. With code 1, frame 2 checks
        // its first button, Option0[4], while frame 6 checks its second, Option0[13].
        const bool first = f < 4 ? !codeZero : codeZero;
        Option0[std::size_t(2 * f + (first ? 0 : 1))]->setChecked(true);
        const bool locked = Check2[n]->isChecked();
        // A locked frame shows the level box, unit list and spin box in place of the channel
        // button, so its source cannot be changed from here until it is unlocked.
        btnChannel[n]->setVisible(!locked);
        for (QWidget* w : std::initializer_list<QWidget*>{Text5[n], Combo2[n], UpDown1[n]})
            w->setVisible(locked);
        Command7[n]->setEnabled(locked);
        Command8[n]->setEnabled(locked);
    }
    if (reading_.HardwareVariant) {
        const QSignalBlocker block(Combo3);
        Combo3->setCurrentIndex(*reading_.HardwareVariant);
    }
    showOutputMode();
    frmTimeLock->setVisible(aoservice::ModuleIsTarget());
    txtTimeLock->setText(QString::number(lockTime_));
}

void frmServiceAnaOut::showOutputMode() {
    // Both buttons are blocked, because checking one unchecks the other and each would report a
    // change. Any mode other than 0 selects the second button.
    const QSignalBlocker a(optFluvan[0]), b(optFluvan[1]);
    optFluvan[reading_.OutputMode == 0 ? 0 : 1]->setChecked(true);
}

// Works with two levels. The source, range and x boxes need only an idle window, while the
// calibration points and the lock controls need service mode too, and capturing a point also needs
// the frame to be locked. CancelButton is left alone, so being busy does not grey it.
void frmServiceAnaOut::SetControlStates() {
    const bool idle = !coreState().Busy && !sequences::ActionWaiting(this);
    const bool service = idle && coreState().ServiceMode;
    for (int f = 0; f < FrameCount; ++f) {
        const auto n = std::size_t(f);
        for (QWidget* w : std::initializer_list<QWidget*>{btnChannel[n], Option0[2 * n], Option0[2 * n + 1],
                                                          Text3[n], Text4[n]})
            w->setEnabled(idle);
        for (QWidget* w :
             std::initializer_list<QWidget*>{Combo2[n], UpDown1[n], Text1[n], Text2[n], Text5[n], Check2[n]})
            w->setEnabled(service);
        Command7[n]->setEnabled(service && Check2[n]->isChecked());
        Command8[n]->setEnabled(service && Check2[n]->isChecked());
    }
    for (QPushButton* b : {Command1, Command2, Command3})
        b->setEnabled(idle);
}

void frmServiceAnaOut::ReloadSettings() {
    const QPointer<frmServiceAnaOut> self(this);
    {
        // The block catalogue is rebuilt before the settings are read, since the display takes
        // names, units and active flags from it. The sequence covers both steps and ends with this
        // block, before WypelnijAnaOut, which may open message boxes.
        const sequences::WindowSequence reload;
        // Without an analyser there is no catalogue to rebuild.
        if (!linkState().AoModuleMode)
            modBlock::CheckBlockAvaliable(false);
        if (!self)
            return;
        // The return value can be ignored, as false means only that the window is gone, and the
        // check on self finds that out.
        CzytajNastawyAnaOut();
        if (!self)
            return;
    }
    WypelnijAnaOut();
}
