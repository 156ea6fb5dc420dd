/*
 * Runs the main settings dialog: it reads the analyser's settings into values_, shows them on
 * pages chosen through a tree, and writes the edits back. values_ keeps two sides of a setting,
 * and the mark rules compare them to colour changed controls red. The red passes from a control to
 * the tree node of its page, and on closing the node colours decide whether to ask about unsaved
 * edits. The order is read, adapt the controls, build the tree, fill the form, take the controls
 * back, then mark. Reads and writes may outlive the window, so a QPointer is tested after them.
 */
#include "settings/frmMainSettings.h"

#include "blocks/BlockCatalogue.h"
#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/ChangeMarks.h"
#include "core/CoreState.h"
#include "core/Fonts.h"
#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "core/SaveCheck.h"
#include "core/SettingsFile.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "settings/MainSettingsIni.h"
#include "settings/SettingsWindowOpener.h"
#include "spinbox/SpinnerBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

using modMain::DictText;

namespace {

// A short form for looking up a dictionary key given as a plain literal.
QString text(const char* key) {
    return DictText(QString::fromLatin1(key));
}

// These colours carry state as well as looks: askToClose recognises an edited page by comparing
// its node with exactly this red.
const QColor red(255, 0, 0);
const QColor black(0, 0, 0);

} // namespace

// Builds the window and loads it from the analyser before it is shown. FormLoading is true from
// before the texts are set until the last step, which tells loading apart from edits by the user.
frmMainSettings::frmMainSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMainSettings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildWindow();
    FormLoading = true;
    ApplyLanguage();

    LinkState& s = linkState();
    s.Slot = 0;
    modMain::ComputeDeviceAddress();
    // The list holds #1 to #15, so the address is the list index plus 1.
    for (int address = 1; address <= 15; ++address)
        cbAddr485->addItem(u'#' + QString::number(address));
    activeNode_ = modSettings::ReadIniActiveNode();
    connectEdits();
    // The rules may be made before the read, because they look at values_ when they are run and
    // not now. They do need the controls, so buildWindow comes first.
    buildMarkRules();

    // The read comes first: the pages of type 152 depend on a flag of cell 0.
    const QPointer<frmMainSettings> self(this);
    ReadMainSettings();
    if (!self)
        return;
    // The device type is known after the read. This step empties and refills the combo boxes, so
    // it has to come before the values are put into the form.
    AdaptControlsToDevice();
    BuildSettingsTree();
    WypelnijFormeWgTablic(0);
    // Taking the controls back straight after filling them gives both sides the form's own
    // rounding and formatting, so that a value shown differently from how it was read is not taken
    // for an edit by the user.
    ReadControls();
    // The remembered node counts from 1 and may come from a device with more pages. With 6 nodes,
    // a stored 9 falls back to 1 and at() below stays in range.
    if (activeNode_ < 1 || activeNode_ > nodes_.size())
        activeNode_ = 1;
    if (!nodes_.isEmpty())
        treeSettings->setCurrentItem(nodes_.at(activeNode_ - 1));
    ShowSelectedPage();
    MarkChangedSettings();
    FormLoading = false;
}

frmMainSettings::~frmMainSettings() = default;

bool frmMainSettings::ReadMainSettings() {
    return modSettings::ReadMainSettings(values_);
}

modSettings::SaveOutcome frmMainSettings::WriteMainSettings() {
    return modSettings::WriteMainSettings(values_);
}

// Sets the texts from tables that pair a control with its key. The controls must exist by now, as
// the tables copy their pointers.
void frmMainSettings::ApplyLanguage() {
    modMain::UseProgramTextFont(*this);
    setWindowTitle(text("TxtMSet_001"));
    Command3->setText(text("Txt_SaveSettingsInTheAnalyser"));
    CancelButton->setText(text("Txt_Close"));
    for (QPushButton* button : {Command1, Command2, Command4, Command7, Command8})
        button->setText(text("Txt_Default"));
    // The eight display rows share the same two texts.
    for (int n = 0; n < 8; ++n) {
        CmdDispChange[std::size_t(n)]->setText(text("Txt_Change"));
        chkDispAux[std::size_t(n)]->setText(text("TxtTT_032"));
    }
    const std::pair<QGroupBox*, const char*> frames[] = {
        {frmGasRouteTypeAux, "TxtTT_032"},
        {Frame3, "TxtMSet_004"},
        {Frame4, "TxtMSet_005"},
        {Frame5, "TxtMSet_006"},
        {Frame2, "TxtMSet_003"},
        {Frame1, "TxtMSet_002"},
        {Frame6, "TxtMSet_027"},
        {Frame7, "TxtMSet_030"},
        {Frame8, "frmHealth_005"},
        {Frame9, "TxtMSet_046"},
        {Frame11, "TxtMSet_046"},
        {Frame10, "TxtMSet_047"},
        {frmTargetTemp, "TxtMSet_040"},
        {frmGasRouteTypePress, "TxtMSet_053"},
        {frmAuxFlow, "TxtMSet_057"},
        {frmRS485Addr, "TxtMSet_066"},
        {frmBlowBackTime, "TxtMSet_067"},
        {frmDispModeWhenPurging, "TxtTT_050"},
        {frmDispModeWhenMeasured, "TxtTT_055"},
        {frmGasRouteTypeOpen, "TxtTT_058"},
        {frmAuxChannel, "TxtTT_064"},
    };
    for (const auto& [frame, key] : frames)
        frame->setTitle(text(key));
    const std::pair<QLabel*, const char*> labels[] = {
        {Label19, "TxtMSet_010"},
        {Label14, "TxtMSet_011"},
        {Label13, "TxtMSet_012"},
        {Label9, "TxtMSet_013"},
        {Label24, "TxtMSet_017"},
        {Label1, "TxtMSet_020"},
        {Label27, "TxtMSet_021"},
        {Label31, "TxtMSet_049"},
        {lblTargetTemp, "TxtMSet_042"},
        {lblTargetHysteresis, "TxtMSet_043"},
        {Label28, "TxtMSet_016"},
        {Label5, "TxtMSet_029"},
        {Label6, "TxtMSet_031"},
        {Label29, "TxtMSet_032"},
        {Label30, "TxtMSet_033"},
        {lblMMCtickTime, "TxtMSet_044"},
        {lblMMCFileNr, "TxtMSet_048"},
        {lblResultSize, "TxtMSet_052"},
        {Label36, "TxtMSet_059"},
        {Label37, "TxtMSet_061"},
        {Label38, "TxtMSet_062"},
        {lblBlowBackTime, "TxtMSet_068"},
        {Label12, "Txt_Alpha"},
        {Label11, "Txt_O2ref"},
        {Label10, "Txt_Vss"},
        {Label8, "Txt_Vair"},
        {Label17, "Txt_MJ_m3"},
        {Label20, "Txt_m3"},
        {Label22, "Txt_m3"},
    };
    for (const auto& [label, key] : labels)
        label->setText(text(key));
    // These two captions are fixed and do not come from the dictionary.
    Label7->setText(QStringLiteral("CO2max [%]"));
    Label15->setText(QStringLiteral("HV"));
    // The captions occur twice, once for each column of the table.
    for (int column = 0; column < 2; ++column) {
        Label2[std::size_t(column)]->setText(text("TxtMSet_007"));
        Label3[std::size_t(column)]->setText(text("TxtMSet_008"));
        Label26[std::size_t(column)]->setText(text("TxtMSet_009"));
    }
    lblMediumPressLimit->setText(text("TxtMSet_056") + QStringLiteral(" (hPa)"));
    // QAbstractButton is the common base of check boxes, radio buttons and push buttons, so one
    // table serves the three kinds.
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {chkFuelType, "TxtMSet_014"},
        {Command5, "TxtMSet_015"},
        {chkTargetActive, "TxtMSet_041"},
        {Check2, "TxtMSet_039"},
        {Check1, "TxtMSet_028"},
        {Check3, "TxtMSet_028"},
        {Command6, "TxtMSet_034"},
        {ChkDataStorage, "TxtMSet_045"},
        {chkResultHead, "TxtMSet_050"},
        {chkResultSize, "TxtMSet_051"},
        {chkAuxMode[0], "TxtMSet_058"},
        {chkAuxMode[1], "TxtMSet_060"},
        {Option1[0], "TxtMSet_018"},
        {Option1[1], "TxtMSet_019"},
        {optDispModeWhenPurging[0], "TxtTT_052"},
        {optDispModeWhenMeasured[0], "TxtTT_052"},
        {optDispModeWhenPurging[1], "TxtTT_053"},
        {optDispModeWhenMeasured[1], "TxtTT_053"},
        {optDispModeWhenMeasured[2], "TxtTT_056"},
        {optGasRouteTypeOpen[0], "TxtTT_059"},
        {optGasRouteTypeOpen[1], "TxtTT_060"},
        {optGasRouteTypeAux[0], "TxtTT_061"},
        {optGasRouteTypeAux[1], "TxtTT_062"},
        {optGasRouteTypePress[0], "TxtMSet_054"},
        {optGasRouteTypePress[1], "TxtMSet_055"},
    };
    for (const auto& [button, key] : buttons)
        button->setText(text(key));
    txtACoeff->setToolTip(text("TxtMSet_011TT"));
    txtHV->setToolTip(text("TxtMSet_011TT"));
    txtBCoeff->setToolTip(text("TxtMSet_012TT"));
    txtTd->setToolTip(text("TxtMSet_013TT"));
    // The text joins the short name from the cut-off row with the long name from the block table,
    // for example "name - long name". The label texts must therefore be set before this loop.
    for (int i = 0; i < 14; ++i)
        Check4[std::size_t(i)]->setText(lblAuxChCut[std::size_t(i)]->text() + QStringLiteral(" - ") +
                                        blockState().BlockTable[i].LongName);
    Text6->setPlainText(text("TxtTT_057"));
    Text7->setPlainText(text("TxtTT_051"));
    // One line a text, each after the first indented by a space.
    Text2->setPlainText(QStringList{text("TxtMSet_022"), text("TxtMSet_023"), text("TxtMSet_024"),
                                    text("TxtMSet_025"), text("TxtMSet_026")}
                            .join(QStringLiteral("\n ")));
    txtAuxCutInfo->setPlainText(text("TxtMSet_058") + QStringLiteral(":\n") + text("TxtMSet_063") +
                                QStringLiteral("\n\n") + text("TxtMSet_060") + QStringLiteral(":\n") +
                                text("TxtMSet_064") + u' ' + text("TxtMSet_065"));
}

// Depends on the unit and on a flag from the read, so it is worth calling only after
// ReadMainSettings.
void frmMainSettings::DecideAvailablePages() {
    pageAvailable_ =
        modSettings::DecideAvailablePages(values_.unit, coreState().ServiceMode, values_.SeTargetPageFlag);
}

// Rebuilds the tree for the pages this device has. nodes_ keeps the items in display order, and
// that order is what the remembered node number counts.
void frmMainSettings::BuildSettingsTree() {
    DecideAvailablePages();
    // Emptying and refilling the tree changes its current item without the user; the flag marks
    // that time.
    filling_ = true;
    treeSettings->clear();
    // clear() above has deleted the items, so the pointers in nodes_ are stale and must go before
    // anything looks at them.
    nodes_.clear();
    QHash<int, QTreeWidgetItem*> itemOfTab;
    for (const modSettings::TreeNode& node : modSettings::SettingsTreeNodes(pageAvailable_, values_.unit)) {
        // A parent is found only if its node came earlier in the list. A node whose parent page is
        // absent becomes a top-level item.
        QTreeWidgetItem* parent = itemOfTab.value(node.parentTab, nullptr);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeSettings);
        item->setText(0, node.text);
        // The tab number travels with the item. ShowSelectedPage uses it as an index into
        // RamkaGlowna, and node() searches for it.
        item->setData(0, Qt::UserRole, node.tab);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        item->setForeground(0, black);
        item->setExpanded(true);
        itemOfTab.insert(node.tab, item);
        nodes_.append(item);
    }
    filling_ = false;
}

// Returns null for a page that has no node on this device, so callers have to test the result.
QTreeWidgetItem* frmMainSettings::node(int tab) const {
    for (QTreeWidgetItem* item : nodes_)
        if (item->data(0, Qt::UserRole).toInt() == tab)
            return item;
    return nullptr;
}

// Falls back to the first node when nothing is selected, and does nothing while the tree is empty.
void frmMainSettings::ShowSelectedPage() {
    if (!treeSettings->currentItem() && !nodes_.isEmpty())
        treeSettings->setCurrentItem(nodes_.first());
    QTreeWidgetItem* item = treeSettings->currentItem();
    if (!item)
        return;
    lblName->setText(u' ' + item->text(0));
    tabSettings->setCurrentWidget(RamkaGlowna.at(std::size_t(item->data(0, Qt::UserRole).toInt())));
}

// Shows, hides and refills controls to suit the device type. It can run again on the same window,
// since the lists it fills are cleared first.
void frmMainSettings::AdaptControlsToDevice() {
    const modSettings::MainUnit& unit = values_.unit;
    const std::uint8_t type = unit.type();
    const bool singleSensor = modulekind::isSingleSensorCpu(type);
    const bool modeFrames = !singleSensor && unit.auxFirmware();
    frmDispModeWhenPurging->setVisible(modeFrames);
    frmDispModeWhenMeasured->setVisible(modeFrames);
    // Counting starts at 1, so display row 0 stays on screen for a single-sensor device while the
    // other seven go.
    for (int n = 1; n < 8; ++n)
        for (QWidget* w :
             std::initializer_list<QWidget*>{Label32[std::size_t(n)], lblDisplay[std::size_t(n)],
                                             CmdDispChange[std::size_t(n)], chkDispAux[std::size_t(n)]})
            w->setVisible(!singleSensor);

    Combo1->clear();
    for (const char* key : {"TxtMSet_035", "TxtMSet_036", "TxtMSet_037", "TxtMSet_038"})
        Combo1->addItem(text(key));
    // No entry is selected until the form is filled; otherwise the first entry would look like a
    // value that was read.
    Combo1->setCurrentIndex(-1);
    // The mini analyser gets its own choices here; for other devices the lists stay as the window
    // was built with.
    if (unit.isMiniAnalyser()) {
        Combo2->clear();
        for (int minutes : {15, 30, 60, 120, 240})
            Combo2->addItem(QString::number(minutes));
        Combo3->clear();
        // The list starts at one day, so index 0 stands for 1 and index 29 for 30.
        for (int days = 1; days <= 30; ++days)
            Combo3->addItem(QString::number(days));
        Combo2->setCurrentIndex(-1);
        Combo3->setCurrentIndex(-1);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Label28, txtPump, UpDown1, Command1})
        w->setVisible(!modulekind::hasNoPumpCapacity(type));
    Check2->setVisible(!modulekind::isVelirHostrand(type));
    // The work-mode list where the save writes the work mode; the blow-back time where it exists.
    Frame7->setVisible(modSettings::WorkModeListShown(unit));
    frmBlowBackTime->setVisible(modSettings::BlowBackTimeShown(unit));
    for (QWidget* w : std::initializer_list<QWidget*>{ChkDataStorage, txtMMCFileNr, lblMMCFileNr})
        w->setVisible(!singleSensor);
    // Type 29 has the sensor page but not the cell it would write.
    Check3->setEnabled(modulekind::hasSensorConditionInZeroing(type));
}

// The size can be edited only while the limit is switched on. The test looks at side 1 of the
// setting, the side that is compared with side 0 for the marks.
void frmMainSettings::EnableResultSizeBox() {
    const bool limited = values_.value(Setting::ResultSize, 1) == 1;
    txtResultSize->setEnabled(limited);
    lblResultSize->setEnabled(limited);
}

// Pairs a test with the controls that show its result. A setting that should be noticed as changed
// needs a rule here, or neither its control nor its page turns red and closing asks no question
// about it.
void frmMainSettings::buildMarkRules() {
    MainSettingsValues& v = values_;
    // Returns a test to be run later. It keeps its own copies of the setting and element, and a
    // reference to values_, which lives as long as the rules because both belong to the window.
    const auto changed = [&v](Setting s, int element = 0) {
        return [&v, s, element] { return v.pair(s, element).changed(); };
    };
    const auto rule = [this](std::function<bool()> test, std::initializer_list<QWidget*> controls) {
        markRules_.append({std::move(test), controls});
    };
    // Blanks around the name do not count as a change.
    rule([&v] { return v.FuelName[0].trimmed() != v.FuelName[1].trimmed(); }, {Label19});
    const std::pair<Setting, QLabel*> fuel[] = {
        {Setting::FuelCo2Max, Label7},        {Setting::FuelHeatingValue, Label15},
        {Setting::FuelCoefficientA, Label14}, {Setting::FuelCoefficientB, Label13},
        {Setting::FuelAlpha, Label12},        {Setting::FuelO2Reference, Label11},
        {Setting::FuelVss, Label10},          {Setting::FuelVair, Label8},
        {Setting::FuelDewPoint, Label9},
    };
    for (const auto& [setting, label] : fuel)
        rule(changed(setting), {label});
    // Each of the fourteen gas rows has four settings, and they mark different controls, so the
    // user can see which one changed.
    for (int i = 0; i < 14; ++i) {
        rule(changed(Setting::PpmToMgFactors, i), {Label4[std::size_t(i)]});
        rule(changed(Setting::AuxGasFlags, i), {Check4[std::size_t(i)]});
        rule(changed(Setting::AuxCutOffs, i), {txtAuxCutOff[std::size_t(i)]});
        rule(changed(Setting::AuxParamFlags, i), {Check5[std::size_t(i)], lblAuxChCut[std::size_t(i)]});
    }
    rule(changed(Setting::PumpCapacity), {Label28});
    rule(changed(Setting::Co2FromO2), {Frame4});
    rule(changed(Setting::NoInNoxShare), {Frame5});
    rule(changed(Setting::FuelKind), {chkFuelType});
    // Two check boxes share one byte of flags. With values 1 and 3 the exclusive or gives 2: bit 0
    // is clear, so Check1 stays black, and bit 1 is set, so Check2 turns red.
    for (int bit = 0; bit < 2; ++bit)
        rule([&v,
              bit] { return ((v.value(Setting::FlowFlags, 0) ^ v.value(Setting::FlowFlags, 1)) >> bit) & 1; },
             {bit == 0 ? Check1 : Check2});
    rule(changed(Setting::MinimumFlow), {Label5});
    // A hidden list cannot count as edited. isHidden is used because isVisible is also false when
    // another page is in front.
    rule([this, &v] { return !Frame7->isHidden() && v.pair(Setting::MiniWorkMode).changed(); }, {Frame7});
    rule(changed(Setting::StartUpDelay), {Label6});
    rule(changed(Setting::StorageDays), {Label29});
    rule(changed(Setting::TargetTemperatureOn), {chkTargetActive});
    rule(changed(Setting::TargetTemperature), {lblTargetTemp});
    rule(changed(Setting::TargetHysteresis), {lblTargetHysteresis});
    rule(changed(Setting::SdStoragePeriod), {lblMMCtickTime});
    rule(changed(Setting::SdStorageOn), {ChkDataStorage});
    rule(changed(Setting::SdFileNumber), {lblMMCFileNr});
    rule(changed(Setting::ResultHead), {chkResultHead});
    rule(changed(Setting::ResultSize), {chkResultSize});
    rule(changed(Setting::ResultSizeMB), {lblResultSize, txtResultSize});
    for (int n = 0; n < 8; ++n) {
        rule(changed(Setting::DisplayBlocks, n), {lblDisplay[std::size_t(n)]});
        rule(changed(Setting::DisplayAuxFlags, n), {chkDispAux[std::size_t(n)]});
    }
    rule(changed(Setting::PurgingDisplayMode), {frmDispModeWhenPurging});
    rule(changed(Setting::MeasurementDisplayMode), {frmDispModeWhenMeasured});
    rule(changed(Setting::GasRouteFlags, 0), {frmGasRouteTypeOpen});
    rule(changed(Setting::GasRouteFlags, 1), {frmGasRouteTypeAux});
    rule(changed(Setting::GasRouteFlags, 2), {frmGasRouteTypePress});
    rule(changed(Setting::MediumPressureLimit), {txtMediumPressLimit, lblMediumPressLimit});
    rule(changed(Setting::AuxModeFlags, 0), {chkAuxMode[0]});
    rule(changed(Setting::AuxModeFlags, 1), {chkAuxMode[1]});
    rule(changed(Setting::AuxMeasureTime), {Label36});
    rule(changed(Setting::AuxHoldOffTime), {Label37});
    rule(changed(Setting::Rs485AddressSetting), {cbAddr485});
    rule(changed(Setting::BlowBackTime), {txtBlowBackTime});
}

bool frmMainSettings::IsMarked(const QWidget* control) {
    return modMain::IsMarkedChanged(control);
}

void frmMainSettings::setMarked(QWidget* control, bool marked) {
    modMain::MarkChanged(control, marked);
}

// Runs the rules over the present values and then carries the marks over to the tree.
void frmMainSettings::MarkChangedSettings() {
    // A control that two settings mark is red when either changed.
    QHash<QWidget*, bool> marks;
    for (const MarkRule& rule : markRules_) {
        const bool changed = rule.changed();
        for (QWidget* control : rule.controls)
            marks[control] = marks.value(control, false) || changed;
    }
    // Marks are set after the rules have been merged. Setting them rule by rule would let a later
    // unchanged rule put out the red of an earlier one.
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        setMarked(it.key(), it.value());
    // This has to follow the loop above, since it reads the marks back from the controls.
    MarkChangedPages();
}

// Starts from black nodes and turns a node red if its page holds a marked control, so a page goes
// black again once its last change is undone.
void frmMainSettings::MarkChangedPages() {
    for (QTreeWidgetItem* item : nodes_)
        item->setForeground(0, black);
    // Labels, frames and check boxes mark their page; text and combo boxes do not.
    for (QWidget* control : findChildren<QWidget*>()) {
        const bool marksPage = qobject_cast<QLabel*>(control) || qobject_cast<QGroupBox*>(control) ||
                               qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
        if (!marksPage || !IsMarked(control))
            continue;
        // Climbs from the control to the page that contains it; the page is known by the start of
        // its object name.
        for (QWidget* up = control; up; up = up->parentWidget()) {
            if (!up->objectName().startsWith(QStringLiteral("RamkaGlowna_")))
                continue;
            // The prefix "RamkaGlowna_" has 12 characters, so "RamkaGlowna_7" gives tab 7.
            // Renaming the pages would break this link.
            const int tab = up->objectName().mid(12).toInt();
            // A change on a page this device does not have is left out, as there is no node where
            // the user could find it.
            if (pageAvailable_.at(std::size_t(tab)))
                if (QTreeWidgetItem* item = node(tab))
                    item->setForeground(0, red);
            break;
        }
    }
}

// Success is silent here because save() reports it in its own box. An offline link and an
// unanswered write share one text.
void frmMainSettings::showSaveOutcome(const SaveOutcome& outcome) {
    using Result = SaveOutcome::Result;
    const QString title = text("TxtMSet_001");
    switch (outcome.result) {
    case Result::Saved:
        return;
    case Result::Offline:
    case Result::WriteUnanswered:
        prompter().error(title, sequences::UnansweredText(text("TxtMsg_049")));
        return;
    case Result::ReadIncomplete:
        prompter().error(title, text("TxtMSet_070"));
        return;
    case Result::ValueDoesNotFit:
        prompter().error(title, text("TxtMSet_071") + u'\n' + settingName(outcome.setting, outcome.element));
        return;
    }
}

// Gives a setting the name the user sees. For settings with several elements the name of the row
// is added, taken from its label on screen, so it follows the chosen language.
QString frmMainSettings::settingName(Setting setting, int element) const {
    const modSettings::SettingRow& row = modSettings::RowOf(setting);
    const QString caption = modSettings::SettingCaption(row);
    const auto n = std::size_t(element);
    const auto withRow = [&caption](const QLabel* rowName) {
        return caption + QStringLiteral(" (") + rowName->text() + u')';
    };
    switch (setting) {
    case Setting::PpmToMgFactors:
        return withRow(Label4.at(n));
    case Setting::AuxCutOffs:
    case Setting::AuxParamFlags:
    case Setting::AuxGasFlags:
        // Elements from 14 on have no row in the window, so they go by the plain caption. The
        // limit also keeps at(n) within the labels.
        return element < 14 ? withRow(lblAuxChCut.at(n)) : caption;
    case Setting::DisplayBlocks:
    case Setting::DisplayAuxFlags:
        return withRow(Label32.at(n));
    case Setting::GasRouteFlags: {
        const std::array<const QGroupBox*, 3> frames{frmGasRouteTypeOpen, frmGasRouteTypeAux,
                                                     frmGasRouteTypePress};
        return frames.at(n)->title();
    }
    case Setting::AuxModeFlags:
        return element < 2 ? chkAuxMode.at(n)->text() : caption;
    default:
        return caption;
    }
}

// Compares the values sent with values_, so it must be called after values_ has been read again;
// before that it would compare the values with themselves.
QStringList frmMainSettings::namesNotKept(const MainSettingsValues& sent, const SaveOutcome& outcome) const {
    QStringList names;
    for (const modSettings::SettingElement& e : modSettings::SettingsNotKept(sent, outcome, values_))
        names << settingName(e.setting, e.element);
    return names;
}

// Repeats the loading order of the constructor: read, fill, take back, mark. The block check comes
// before the read.
void frmMainSettings::refreshAfterSave() {
    const QPointer<frmMainSettings> self(this);
    modBlock::CheckBlockAvaliable(false);
    ReadMainSettings();
    if (!self)
        return;
    WypelnijFormeWgTablic(0);
    ReadControls();
    MarkChangedSettings();
}

// Writes the settings, has them stored, reads them back and reports what was kept. The window
// stays disabled meanwhile, so the values being sent cannot be edited.
void frmMainSettings::save() {
    setEnabled(false);
    // The timer stays off for the length of the save and is started again at the end if the mode
    // still calls for it.
    Timer1->stop();
    const QPointer<frmMainSettings> self(this);
    {
        // The writes, the store and the read after them are one sequence; so is its box, which
        // says whether a command of it was turned away.
        const sequences::WindowSequence sequence;
        const SaveOutcome outcome = WriteMainSettings();
        bool stored = false;
        if (outcome.saved()) {
            // The store command is sent after a complete write only, and it counts as done if the
            // link is still answering afterwards.
            modRozkazy::SendControlCode(0);
            stored = !linkState().NoAnswer;
        }
        if (!self)
            return;
        if (outcome.wroteAnything() || outcome.result == SaveOutcome::Result::Offline) {
            // Taken before the refresh, because the refresh runs in the same sequence and could
            // add a refusal of its own.
            const bool refused = !stored && sequence.metRefusal();
            // Only the read after the save shows what the analyser kept: it comes before the box.
            const MainSettingsValues sent = values_;
            // This overwrites values_, which is why the values sent were copied just before it.
            // The copy is what namesNotKept compares.
            refreshAfterSave();
            if (!self)
                return;
            // If nothing was written there is nothing to compare, and the list stays empty.
            const QStringList notKept = outcome.wroteAnything() ? namesNotKept(sent, outcome) : QStringList();
            if (refused)
                prompter().error(text("TxtMSet_001"), sequences::UnansweredText(text("TxtMsg_049")));
            else
                savecheck::ShowSaveResult(savecheck::Save::MainSettings, text("TxtMSet_001"), stored, notKept,
                                          "TxtMsg_066");
        } else {
            // A refused save wrote nothing: the edits stay for the user to correct.
            showSaveOutcome(outcome);
        }
        if (!self)
            return;
    }
    setEnabled(true);
    // The timer runs only for work mode 3 and only where the work-mode list is shown.
    if (values_.value(Setting::MiniWorkMode, 1) == 3 && modSettings::WorkModeListShown(values_.unit))
        Timer1->start();
}

// Returns whether the window may close. Yes closes after a successful save, No closes without
// saving, and Cancel keeps the window open.
bool frmMainSettings::askToClose() {
    Timer1->stop();
    bool unsaved = false;
    // Counts from 1, like the number that the constructor reads back.
    int index = 1;
    for (QTreeWidgetItem* item : nodes_) {
        if (item == treeSettings->currentItem())
            modMain::SaveIniValue(modSettings::MainSettingsSection, QStringLiteral("ActiveNode"),
                                  QString::number(index));
        // The node colour is the record of unsaved edits, so the marks must be current when this
        // runs. One red page is enough to ask.
        if (item->foreground(0).color() == red) {
            unsaved = true;
            break;
        }
        ++index;
    }
    if (!unsaved)
        return true;
    const Prompter::Reply reply =
        prompter().message(Prompter::Icon::Warning, text("Txt_Warning"),
                           text("TxtMsg_073") + u'\n' + text("TxtMsg_068"), Prompter::Buttons::YesNoCancel);
    if (reply == Prompter::Reply::Cancel)
        return false;
    if (reply == Prompter::Reply::No)
        return true;
    const QPointer<frmMainSettings> self(this);
    const sequences::WindowSequence sequence;
    const SaveOutcome outcome = WriteMainSettings();
    // If the window has gone during the write, nothing is left to show; closeEvent tests for that
    // itself before it touches the event.
    if (!self || outcome.saved())
        return true;
    // What did not reach the analyser stays on screen.
    showSaveOutcome(outcome);
    return false;
}

// Closing passes through here from the button, the title bar and Escape, so the question about
// unsaved edits cannot be skipped by one of them.
void frmMainSettings::closeEvent(QCloseEvent* event) {
    // The window session ends after a running poll, so that its refresh is not turned away.
    if (sequences::DeferClose(*this, event))
        return;
    const QPointer<frmMainSettings> self(this);
    const bool closing = askToClose();
    modMain::EndFormSession(true);
    // With the window gone the event may no longer be answered, so neither accept nor ignore is
    // called.
    if (!self)
        return;
    if (closing)
        event->accept();
    else
        event->ignore();
}

// Escape calls reject, which in QDialog hides the window without a close event. Sending it through
// close() brings it to closeEvent, and since closeEvent does not call the QDialog version, the two
// do not call each other in a circle.
void frmMainSettings::reject() {
    close();
}

namespace modSettings {

void OpenMainSettings(QWidget* parent) {
    OpenSettingsWindow<frmMainSettings>(parent);
}

} // namespace modSettings
