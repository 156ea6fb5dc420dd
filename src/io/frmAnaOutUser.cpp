/*
 * Builds the state of the analogue-output window, reads the settings from the device and paints
 * them. The settings sit in settings_ as two rows: row 0 is the reference, row 1 takes the edits,
 * and a control is marked when the two differ. The constructor builds the controls first, then
 * fetches the output mode, captions, tab selection, signal connections and settings, and draws
 * last. WypelnijFormeWgTablic draws from the row it is given, but the drawing also writes
 * pulled-in values back to row 1. Calls that talk to the device or show a box may outlive the
 * window, so a QPointer is checked after several of them.
 */
#include "io/frmAnaOutUser.h"

#include "blocks/BlockCatalogue.h"
#include "blocks/BlockState.h"
#include "blocks/frmBlock.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "io/WindowSupport.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/OutputLinesState.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

using modulewindow::Text;

namespace {

std::uint8_t moduleType() {
    return linkState().ModuleType;
}

// Gives a pointer into the shared block table, or nullptr when the number is no catalogue entry,
// so the result needs a null test before use.
const BlockInfo* blockOf(int block) {
    return BlockCatalogueTable::isEntry(block) ? &blockState().BlockTable[block] : nullptr;
}

// A number outside 0 to BlockCount - 1 gives an empty string, which leaves the unit labels blank.
QString unitName(int block) {
    return block >= 0 && block < BlockCount
               ? modMain::GetUnitName(blockState().BlockTable[block].Unit, moduleType())
               : QString();
}

// The picture kind of the analogue outputs, a later rule replacing an earlier one.
QString pictureKind() {
    const std::uint8_t type = moduleType();
    QString kind =
        iowindow::PictureKindOfLayout(deviceStatus().HardwareVariant, type, appState().ProgramTitle);
    // The first test that matches wins, so the numeric types count only when neither predicate has
    // claimed them. A type that matches nothing keeps the kind found from the layout.
    if (modulekind::isVelirE(type))
        kind = QStringLiteral("velirE");
    else if (modulekind::isVelirHostrand(type))
        kind = QStringLiteral("Hostrand");
    else if (type == 224)
        kind = QStringLiteral("orvixIII");
    else if (type == 144)
        kind = QStringLiteral("Fluvan");
    else if (type == 152)
        kind = QStringLiteral("DodeRiri");
    return kind;
}

} // namespace

frmAnaOutUser::frmAnaOutUser(QWidget* parent) : QDialog(parent) {
    // The control pointers start as nullptr and the calls below dereference them, so this has to
    // come first.
    buildWindow();
    LastOutput = std::uint8_t(aout::LastOutput(moduleType()));
    Loaded = false;
    const QPointer<frmAnaOutUser> self(this);
    QString unread;
    {
        // The sequence ends with this block, before the settings are drawn or the error box is
        // shown.
        const sequences::WindowSequence loading;
        // Other types are not asked and keep OutputMode 0, which is also the fallback when no mode
        // comes back. ArrangeForDeviceType uses the mode, so it is read before that call.
        if (modulekind::isSingleSensorCpu(moduleType())) {
            OutputMode = aout::ReadOutputMode().value_or(0);
            if (!self)
                return;
        }
        ApplyLanguage();
        ArrangeForDeviceType();
        connectEdits();
        modBlock::CheckBlockAvaliable(false);
        if (!self)
            return;
        readComplete_ = ReadAnalogueOutputSettings();
        if (!self)
            return;
        // The text is put together while the sequence is still open and shown after it has ended.
        if (!readComplete_)
            unread = sequences::UnansweredText(Text("frmAOU_042"));
    }
    if (readComplete_) {
        WypelnijFormeWgTablic(1);
        // After a failed read Loaded stays false: edits still reach row 1, but redrawIfLoaded does
        // nothing and saveRefusal turns a save away.
        Loaded = true;
    } else {
        prompter().error(Text("frmAOU_001"), Text("TxtMsg_077") + u'\n' + unread);
    }
}

frmAnaOutUser::~frmAnaOutUser() = default;

bool frmAnaOutUser::ReadAnalogueOutputSettings() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = aout::ReadUserSettings(settings_);
    QApplication::restoreOverrideCursor();
    return read;
}

void frmAnaOutUser::ApplyLanguage() {
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {QStringLiteral("frmAnaOutUser"), {Key("frmAOU_001")}},
        {QStringLiteral("Command3"), {Key("Txt_SaveSettingsInTheAnalyser")}},
        {QStringLiteral("Command2"), {Key("Txt_Close")}},
        {QStringLiteral("Label2"), {Key("frmAOU_005")}},
        {QStringLiteral("Frame0"), {Key("frmAOU_006")}},
        {QStringLiteral("Frame1"), {Key("frmAOU_007")}},
        {QStringLiteral("Frame2"), {Key("frmAOU_008")}},
        {QStringLiteral("Frame3"), {Key("frmAOU_016")}},
        {QStringLiteral("Frame4"), {Key("frmAOU_031")}},
    };
    const auto name = modulewindow::ElementName;
    // The position in the array is the option's code as Behaviour stores it, so the order matters:
    // code 2 takes frmAOU_012 and code 3 takes frmAOU_011.
    static const char* const behaviourKeys[] = {"frmAOU_009", "frmAOU_010", "frmAOU_012", "frmAOU_011"};
    static const char* const activityKeys[] = {"frmAOU_032", "frmAOU_033", "frmAOU_034", "frmAOU_035"};
    for (int i = 0; i < 4; ++i) {
        table.push_back({name("Option0", i), {Key(behaviourKeys[i])}});
        table.push_back({name("Option1", i), {Key(behaviourKeys[i])}});
        table.push_back({name("optActivity", i), {Key(activityKeys[i])}});
    }
    // These two share their texts with codes 2 and 3 of the groups above, but are stored as 0 and
    // 1.
    table.push_back({name("Option2", 0), {Key("frmAOU_012")}});
    table.push_back({name("Option2", 1), {Key("frmAOU_011")}});
    for (int k = 0; k < aout::OutputCount; ++k) {
        table.push_back({name("Label1", k), {Key("frmAOU_003")}});
        table.push_back({name("Command1", k), {Key("frmAOU_004")}});
        // The caption is joined from three pieces, for a voltage output "U [", the text of
        // frmAOU_029 and "]".
        table.push_back({name("Label4", k),
                         {modulewindow::Fixed(aout::IsVoltage(k) ? "U [" : "I ["),
                          Key(aout::IsVoltage(k) ? "frmAOU_029" : "frmAOU_030"), modulewindow::Fixed("]")}});
    }
    modulewindow::ApplyCaptions(*this, table);
    for (QPushButton* button : Command1)
        button->setToolTip(Text("frmAOU_004b"));
}

void frmAnaOutUser::ArrangeForDeviceType() {
    const std::uint8_t type = moduleType();
    // The list holds output numbers, which serve as tab indexes and as summary columns alike.
    // OutputMode must be set by now.
    const QList<int> shown = aout::UserWindowOutputs(type, OutputMode);
    for (int k = 0; k < aout::OutputCount; ++k) {
        const bool on = shown.contains(k);
        SSTab1->setTabVisible(k, on);
        for (QLabel* l :
             {lbl1[std::size_t(k)], lbl2[std::size_t(k)], lbl3[std::size_t(k)], lbl4[std::size_t(k)]})
            l->setVisible(on);
    }
    const auto hide = [](QWidget* w) { w->setVisible(false); };
    if (modulekind::isSingleSensorCpu(type)) {
        if (OutputMode != 0) {
            hide(cmdImin[1]);
            hide(cmdUmax[1]);
        } else {
            hide(cmdImin[0]);
            hide(cmdUmax[0]);
        }
    } else if (modulekind::isVelirEOrHostrand(type)) {
        hide(cmdImin[1]);
    }
    // Selects the first shown output; written as a loop, it does nothing when the list is empty.
    for (int k : shown) {
        SSTab1->setCurrentIndex(k);
        break;
    }
}

void frmAnaOutUser::showPictures() {
    const QString kind = pictureKind();
    for (int k = 0; k < aout::OutputCount; ++k) {
        // For output 0 and the kind Fluvan this gives image/A0_Fluvan.jpg below the program
        // folder.
        const QString path =
            QStringLiteral("%1/image/A%2_%3.jpg").arg(modMain::ProgramFolder()).arg(k).arg(kind);
        const bool shipped = QFileInfo::exists(path);
        Picture1[std::size_t(k)]->setPixmap(shipped ? QPixmap(path) : QPixmap());
        // Without a wiring picture its empty place and its caption are left out.
        Picture1[std::size_t(k)]->setVisible(shipped);
        Label1[std::size_t(k)]->setVisible(shipped);
    }
}

void frmAnaOutUser::WypelnijFormeWgTablic(int row) {
    if (redrawing_)
        return;
    // The flag goes up before the window is disabled, because a text box that loses the focus
    // through this can emit editingFinished, and leaveX must then return without starting another
    // draw.
    redrawing_ = true;
    setEnabled(false);
    const QPointer<frmAnaOutUser> self(this);
    showPictures();
    // drawOutput can open a message box, whose event loop may see the window destroyed, so self is
    // tested before each output.
    for (int k = 0; k < aout::OutputCount && self; ++k)
        drawOutput(k, row);
    if (!self)
        return;
    drawCommon(row);
    setEnabled(true);
    redrawing_ = false;
}

void frmAnaOutUser::drawOutput(int k, int row) {
    const auto n = std::size_t(k);
    const auto r = std::size_t(row);
    aout::UserSettings& st = settings_;
    const int b = st.Source[r][n];
    const BlockInfo* block = blockOf(b);
    btnChannel[n]->setText(QStringLiteral("x = ") + (block ? block->ShortName : QString()));
    // This just informs: the source stays assigned. Outputs count from 0 in the code and from 1 in
    // the message.
    if (b < BlockCount && !block->Active)
        prompter().message(Prompter::Icon::None, QString(),
                           Text("TxtCpu_012") + u' ' + QString::number(k + 1) + u'\n' + Text("TxtBlk_012"),
                           Prompter::Buttons::Ok);
    lblAnaMinUnit[n]->setText(unitName(b));
    lblAnaMaxUnit[n]->setText(unitName(b));
    // One flag serves both kinds of output. For a voltage it selects the upper end, 10 instead of
    // 5 (or 1 instead of 0.5); for a current it selects the lower end, 0 instead of 4.
    const bool zero = st.RangeIsZero[r][n];
    if (aout::IsVoltage(k)) {
        const bool tenth = modulekind::isVelirE(moduleType());
        txtUImax[n]->setText(tenth ? (zero ? QStringLiteral("1") : QStringLiteral("0.5"))
                                   : (zero ? QStringLiteral("10") : QStringLiteral("5")));
    } else {
        txtUImin[n]->setText(zero ? QStringLiteral("0") : QStringLiteral("4"));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{txtAnaMin[n], txtAnaMax[n], BarAnaMin[n], BarAnaMax[n]})
        w->setEnabled(b != NoBlock);
    // A device value outside the block's range is pulled to the range's end, as a change.
    const aout::BarLimits limits = aout::XBarLimits(b);
    const int xMax = aout::PullIntoLimits(st.XMax[r][n], limits);
    // x min is also held down to x max. With 70 and 40 read, both inside the limits, x min becomes
    // 40.
    const int xMin = std::min(aout::PullIntoLimits(st.XMin[r][n], limits), xMax);
    for (QScrollBar* bar : {BarAnaMin[n], BarAnaMax[n]}) {
        // A new range can shift the bar's value, and that must not pass for a user's move. The
        // range is set before the values because a scroll bar confines setValue to its range.
        const QSignalBlocker block(bar);
        bar->setRange(limits.min, limits.max);
    }
    {
        const QSignalBlocker blockMax(BarAnaMax[n]);
        const QSignalBlocker blockMin(BarAnaMin[n]);
        BarAnaMax[n]->setValue(xMax);
        BarAnaMin[n]->setValue(xMin);
    }
    // Row 0 keeps what was read, so a value that was pulled in shows up as a marked change. With a
    // limit of 1000 and 1500 read, row 1 gets 1000 and lbl3 is marked.
    st.XMax[1][n] = xMax;
    st.XMin[1][n] = xMin;
    // A box with the focus is left alone so that half-typed text is not replaced.
    if (!txtAnaMin[n]->hasFocus())
        txtAnaMin[n]->setText(aout::FormatX(xMin, b));
    if (!txtAnaMax[n]->hasFocus())
        txtAnaMax[n]->setText(aout::FormatX(xMax, b));

    lbl1[n]->setText(Text(aout::RangeTextKey(k, zero, moduleType())));
    iowindow::MarkChanged(lbl1[n], st.RangeIsZero[0][n] != st.RangeIsZero[1][n]);
    lbl2[n]->setText(btnChannel[n]->text());
    iowindow::MarkChanged(lbl2[n], st.Source[0][n] != st.Source[1][n]);
    lbl3[n]->setText(QStringLiteral("x max: ") + aout::FormatX(st.XMax[1][n], b) + u' ' + unitName(b));
    iowindow::MarkChanged(lbl3[n], st.XMax[0][n] != st.XMax[1][n]);
    lbl4[n]->setText(QStringLiteral("x min: ") + aout::FormatX(st.XMin[1][n], b) + u' ' + unitName(b));
    iowindow::MarkChanged(lbl4[n], st.XMin[0][n] != st.XMin[1][n]);
}

void frmAnaOutUser::drawCommon(int row) {
    const auto r = std::size_t(row);
    aout::UserSettings& st = settings_;
    // A code outside the group falls to its last button: code 7 among four options selects index
    // 3.
    const auto select = [](auto& options, int code) {
        const int last = int(options.size()) - 1;
        QRadioButton* b = options[std::size_t(code >= 0 && code < last ? code : last)];
        const QSignalBlocker block(b);
        b->setChecked(true);
    };
    select(Option0, st.Behaviour[r][0]);
    select(Option1, st.Behaviour[r][1]);
    select(Option2, st.Behaviour[r][2] == 0 ? 0 : 1);
    select(optActivity, st.OutputsActivity[r]);
    // Row 1 gets the confined codes while row 0 keeps its own, so a 7 in row 0 becomes 3 here and
    // marks Frame0. The third behaviour is reduced to zero or not zero, and Frame2 is compared in
    // the same way, so 5 against 1 is no change.
    st.Behaviour[1] = {std::uint8_t(std::min<int>(st.Behaviour[r][0], 3)),
                       std::uint8_t(std::min<int>(st.Behaviour[r][1], 3)),
                       std::uint8_t(st.Behaviour[r][2] == 0 ? 0 : 1)};
    // Unlike the behaviours, the activity code is copied as it is, even when the button shown is
    // the fallback.
    st.OutputsActivity[1] = st.OutputsActivity[r];
    // The hold time lives in the shared output-lines state, not in settings_, but has the same two
    // rows.
    const auto& hold = outputLinesState().VentilationHoldTime;
    const QString holdText = QString::number(hold[r]);
    if (txtPrzedlu->text() != holdText && !txtPrzedlu->hasFocus())
        txtPrzedlu->setText(holdText);
    // The hold time applies to option 1 of the first group. The button is read after select has
    // set it above.
    const bool keepLast = Option0[1]->isChecked();
    Frame3->setEnabled(keepLast);
    txtPrzedlu->setEnabled(keepLast);
    iowindow::MarkChanged(Frame0, st.Behaviour[0][0] != st.Behaviour[1][0]);
    iowindow::MarkChanged(Frame1, st.Behaviour[0][1] != st.Behaviour[1][1]);
    iowindow::MarkChanged(Frame2, (st.Behaviour[0][2] == 0) != (st.Behaviour[1][2] == 0));
    iowindow::MarkChanged(Frame3, hold[0] != hold[1]);
    iowindow::MarkChanged(Frame4, st.OutputsActivity[0] != st.OutputsActivity[1]);
}

bool frmAnaOutUser::IsMarked(const QWidget* control) {
    return iowindow::IsMarkedChanged(control);
}
