/*
 * Lets the user pick each relay's source and set its ON and OFF thresholds by slider or by typing.
 * In settings_ row 0 holds what was read and row 1 the edits; differences between them are marked.
 * The thresholds pass through sliders_: dragging, typing and loading lead to moveSlider, and
 * showSliders then writes row 1 and refreshes bars, boxes, picture and captions. Source changes go
 * through applySource, which reads the followed output's range before redrawing. Reading may
 * outlast the window, hence the QPointer checks after such calls.
 */
#include "io/frmRelays.h"

#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "io/HysteresisPicture.h"
#include "io/WindowSupport.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/OutputLinesState.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

using modulewindow::Text;
using namespace relays;

namespace {

std::uint8_t relayModuleType() {
    return linkState().ModuleType;
}

// Thresholds are kept in tenths of a percent: 125 gives "12.5" and 500 gives "50".
QString percentText(int threshold) {
    return QString::number(threshold / 10.0);
}

} // namespace

frmRelays::frmRelays(QWidget* parent) : QDialog(parent) {
    buildWindow();
    ArrangeForDeviceType();
    ApplyLanguage();
    SSTab1->setCurrentIndex(0);
    // Must come before loading: a loaded threshold reaches sliders_ through the valueChanged
    // connection, and without it a bar would move while sliders_ and row 1 kept their old values.
    connectEdits();
    const QPointer<frmRelays> self(this);
    {
        // Covers both reading and filling, because applySource reads output ranges as well. The
        // status timer starts only after this scope has closed.
        const sequences::WindowSequence loading;
        readComplete_ = ReadRelaySettings();
        if (!self)
            return;
        // Needs the settings, as the entry texts are made from OutputSource, and has to precede
        // showSettingsAsRead, which selects entries that must already exist.
        FillSourceLists();
        showSettingsAsRead();
        if (!self)
            return;
    }
    Timer1->start();
}

frmRelays::~frmRelays() = default;

// The relays:: qualifier reaches the free function; the plain name would find this member again.
bool frmRelays::ReadRelaySettings() {
    return relays::ReadRelaySettings(settings_);
}

// The busy state ends whether or not the save succeeded; the caller learns the outcome from the
// result.
bool frmRelays::SaveRelaySettings() {
    const sequences::WindowSequence saving;
    SetBusyWithMenus(true);
    const bool saved = relays::SaveRelaySettings(settings_);
    SetBusyWithMenus(false);
    return saved;
}

// Takes over row 0 relay by relay and rebuilds row 1 from it through the same steps that a user's
// edit takes.
void frmRelays::showSettingsAsRead() {
    const QPointer<frmRelays> self(this);
    for (int i = 0; i < RelayCount; ++i) {
        const auto n = std::size_t(i);
        const std::uint8_t read = settings_.RelaySource[0][n];
        {
            const QSignalBlocker block(Combo1[n]);
            Combo1[n]->setCurrentIndex(EntryOfSource(read));
        }
        // A source the type refuses stays as read; loading never runs the refusal.
        settings_.RelaySource[1][n] = SourceAtLoading(relayModuleType(), read);
        // Relies on the entry selected above, since the followed range is read for the combo's
        // current entry and not for RelaySource.
        applySource(i);
        if (!self)
            return;
        // applySource has just put the sliders' old positions into row 1; these two calls replace
        // them with the thresholds read. Either one may shift the other slider as well.
        SetSliderFromThreshold(1, settings_.OnThreshold[0][n], i);
        SetSliderFromThreshold(2, settings_.OffThreshold[0][n], i);
    }
    ShowSourceLabels(1);
}

// Uses signals that tell the user's actions from the code's own where that matters: activated is
// emitted for a choice made by the user, not for setCurrentIndex, so restoring an entry does not
// run chooseSource.
void frmRelays::connectEdits() {
    for (int i = 0; i < RelayCount; ++i) {
        const auto n = std::size_t(i);
        // The source's range is read once a running poll has ended, for the entry chosen last.
        connect(Combo1[n], &QComboBox::activated, this, [this, i] {
            // Each relay has its own tag, "source0" for the first. The inner lambda asks for the
            // entry when it runs, not when the choice was made.
            const QByteArray tag = "source" + QByteArray::number(i);
            runClick(tag.constData(), [this, i] { chooseSource(i, Combo1[std::size_t(i)]->currentIndex()); });
        });
        // valueChanged also fires for setValue in code. Loading and typing depend on that, while
        // showSliders blocks it when it writes positions back.
        connect(VScroll_Max[n], &QScrollBar::valueChanged, this,
                [this, i](int v) { moveSlider(i, true, v); });
        connect(VScroll_Min[n], &QScrollBar::valueChanged, this,
                [this, i](int v) { moveSlider(i, false, v); });
        // textEdited is not emitted by setText, so a box rewritten by showSliders does not come
        // back as typing.
        connect(Text1[n], &QLineEdit::textEdited, this, [this, i] { typeThreshold(i, true); });
        connect(Text2[n], &QLineEdit::textEdited, this, [this, i] { typeThreshold(i, false); });
        Text1[n]->installEventFilter(this);
        connect(Command1[n], &QPushButton::clicked, this,
                [this, i] { runClick("test", [this, i] { startTest(i); }); });
    }
    connect(Command3, &QPushButton::clicked, this, [this] { runClick("save", [this] { save(); }); });
    connect(Command2, &QPushButton::clicked, this, &frmRelays::close);
    connect(Timer1, &QTimer::timeout, this, &frmRelays::PollRelayStatus);
}

bool frmRelays::eventFilter(QObject* watched, QEvent* event) {
    // A click into an ON box keeps its text: a typed value that is no percent returns to it.
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < RelayCount; ++i)
            if (watched == Text1[std::size_t(i)])
                savedText_[std::size_t(i)] = Text1[std::size_t(i)]->text();
    // The click is passed on rather than consumed, so the box still gets focus and cursor.
    return QDialog::eventFilter(watched, event);
}

// Pairs object names with text parts and applies them in one go, so a name here has to match the
// one the widget was created with.
void frmRelays::ApplyLanguage() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {QStringLiteral("frmRelays"), {Key("frmRel_001")}},
        {QStringLiteral("Command3"), {Key("Txt_SaveSettingsInTheAnalyser")}},
        {QStringLiteral("Command2"), {Key("Txt_Close")}},
    };
    // These arrays are indexed by relay and need an entry for each one up to RelayCount.
    static const char* const headings[] = {"frmRel_002", "frmRel_003", "frmRel_004"};
    static const char* const tabKeys[] = {"frmRel_006a", "frmRel_006b", "frmRel_006c"};
    static const char* const onKeys[] = {"frmRel_029", "frmRel_031", "frmRel_033"};
    static const char* const offKeys[] = {"frmRel_030", "frmRel_032", "frmRel_034"};
    const auto name = modulewindow::ElementName;
    for (int i = 0; i < RelayCount; ++i) {
        table.push_back({name("Label5", i), {Key(headings[i])}});
        table.push_back({name("Command1", i), {Key("frmRel_005")}});
        table.push_back({name("LabelMode", i), {Key("frmRel_028")}});
        // These elements are numbered from 6, so relay 0 is element 6 and relay 2 is element 8.
        table.push_back({name("Opis", 6 + i), {Key("frmRel_028")}});
        table.push_back({name("txtStatus", i), {Key("frmRel_028a")}});
        table.push_back({name("txtOpisOn", i), {Key(onKeys[i])}});
        table.push_back({name("txtOpisOff", i), {Key(offKeys[i])}});
        table.push_back({name("frmSummary", i), {Key(tabKeys[i])}});
        table.push_back({name("lblRowOn", i), {Key("frmRel_021")}});
        table.push_back({name("lblRowOff", i), {Key("frmRel_022")}});
        // Relays 0 and 1 take their prefix from a translated text, the remaining one the fixed
        // "PV3".
        if (i < 2) {
            table.push_back({name("lbl2", i), {Key("frmRel_006"), Fixed(" "), Key("frmRel_021")}});
            table.push_back({name("lbl1", i), {Key("frmRel_006"), Fixed(" "), Key("frmRel_022")}});
            table.push_back({name("Label2", i), {Key("frmRel_006"), Fixed("\n"), Key("frmRel_021")}});
            table.push_back({name("Label3", i), {Key("frmRel_006"), Fixed("\n"), Key("frmRel_022")}});
        } else {
            table.push_back({name("lbl2", i), {Fixed("PV3 "), Key("frmRel_021")}});
            table.push_back({name("lbl1", i), {Fixed("PV3 "), Key("frmRel_022")}});
            table.push_back({name("Label2", i), {Fixed("PV3\n"), Key("frmRel_021")}});
            table.push_back({name("Label3", i), {Fixed("PV3\n"), Key("frmRel_022")}});
        }
    }
    modulewindow::ApplyCaptions(*this, table);
    for (int i = 0; i < RelayCount; ++i) {
        // The title belongs to the tab widget and not to the page, so it is set here in addition
        // to the frmSummary caption.
        SSTab1->setTabText(i, Text(tabKeys[i]));
        Command1[std::size_t(i)]->setToolTip(Text("frmRel_023"));
    }
}

// The first matching branch wins, and the hardware variant alone counts only when no type matched.
// Type 27 with variant 2, for example, shows tabs 0 and 2, but source and threshold captions for
// relays 0 and 1. A device that matches nothing shows everything.
void frmRelays::ArrangeForDeviceType() {
    const std::uint8_t type = relayModuleType();
    const bool variant2 = deviceStatus().HardwareVariant == 2;
    std::array<bool, 3> tabs{true, true, true};
    std::array<bool, 3> modeShown{true, true, true};   // mode caption and source
    std::array<bool, 3> valuesShown{true, true, true}; // ON/OFF captions and values
    if (modulekind::isVelirE(type)) {
        tabs = {true, false, false};
        modeShown = valuesShown = {true, false, false};
    } else if (modulekind::isVelirHostrand(type)) {
        tabs = {true, false, false};
        modeShown = valuesShown = {true, true, false};
    } else if (type == 27) {
        tabs = {true, false, variant2};
        modeShown = valuesShown = {true, true, false};
    } else if (variant2) {
        tabs = {true, false, true};
    }
    for (int i = 0; i < RelayCount; ++i) {
        const auto n = std::size_t(i);
        SSTab1->setTabVisible(i, tabs[n]);
        Opis[n]->setVisible(modeShown[n]);
        lblSource[n]->setVisible(modeShown[n]);
        // Stored instead of applied, because visibility also depends on the source:
        // ShowSourceLabels shows these only if the type allows them and the relay follows an
        // output.
        for (QWidget* w : {txtOpisOn[n], RelOn[n], txtOpisOff[n], RelOFF[n]})
            w->setProperty("shownByType", valuesShown[n]);
    }
}

// Leaves the choice of entry to the caller; after refilling, the selected entry need not be the
// relay's source.
void frmRelays::FillSourceLists() {
    const QStringList list = SourceListTexts(relayModuleType(), settings_.OutputSource);
    sourceLabels_ = SourceLabelTexts(relayModuleType(), settings_.OutputSource);
    for (QComboBox* combo : Combo1) {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(list);
    }
}

void frmRelays::chooseSource(int i, int entry) {
    const auto n = std::size_t(i);
    if (EntryRefused(relayModuleType(), entry)) {
        prompter().error(Text("frmRel_016"), Text("frmRel_015"));
        // Puts the list back to the edited source, so that combo and settings_ agree again after a
        // refusal.
        const QSignalBlocker block(Combo1[n]);
        Combo1[n]->setCurrentIndex(EntryOfSource(settings_.RelaySource[1][n]));
        return;
    }
    // The entry's index is stored as the source number itself, without a translation.
    settings_.RelaySource[1][n] = std::uint8_t(entry);
    applySource(i);
}

// Expects the combo entry and row 1 to be set already. Both flags are true so that both boxes and
// the values derived from the new range are redrawn although no slider moved.
void frmRelays::applySource(int i) {
    const QPointer<frmRelays> self(this);
    ReadFollowedOutputRange(i);
    if (!self)
        return;
    ShowSourceLabels(1);
    showSliders(i, true, true);
}

void frmRelays::ReadFollowedOutputRange(int i) {
    const auto n = std::size_t(i);
    const int e = Combo1[n]->currentIndex();
    QWidget* const labels[] = {lblAnaOutMin[n], lblMin[n], lblAnaOutMax[n], lblMax[n], lblZrodlo[n]};
    // Emptied first, so that an entry that follows no output, or a range that cannot be read, does
    // not keep the previous source's range.
    followed_[n].reset();
    if (e >= 0 && e < 8) {
        for (QWidget* w : labels)
            w->show();
        lblZrodlo[n]->setText(
            Text("TxtSAO_003") + QStringLiteral(": ") +
            modMain::GetBlockName(settings_.OutputSource[std::size_t(e)], relayModuleType(), false) +
            QStringLiteral("  "));
        followed_[n] = relays::ReadFollowedOutputRange(e);
        if (followed_[n])
            return;
    }
    // Reached for an entry outside 0 to 7 and for an unread range; the labels shown for the
    // attempt are hidden again.
    for (QWidget* w : labels)
        w->hide();
}

// A value of 1 for which means the ON slider, anything else the OFF slider.
void frmRelays::SetSliderFromThreshold(int which, int threshold, int i) {
    QScrollBar* bar = which == 1 ? VScroll_Max[std::size_t(i)] : VScroll_Min[std::size_t(i)];
    const int value = SliderOfThreshold(threshold);
    if (bar->value() == value)
        moveSlider(i, which == 1, value); // the update runs even without a move, as at loading
    else
        bar->setValue(value);
}

// Moving one slider may shift the other, so both positions are compared before and after. The
// moved side always counts as moved, which rewrites its box even if the position was not accepted;
// the other box is rewritten only if its slider really shifted.
void frmRelays::moveSlider(int i, bool on, int value) {
    ThresholdSliders& s = sliders_[std::size_t(i)];
    const int onBefore = s.onValue(), offBefore = s.offValue();
    if (on)
        s.moveOn(value);
    else
        s.moveOff(value);
    showSliders(i, on || s.onValue() != onBefore, !on || s.offValue() != offBefore);
}

void frmRelays::showSliders(int i, bool onMoved, bool offMoved) {
    const auto n = std::size_t(i);
    const ThresholdSliders& s = sliders_[n];
    // Row 1 is written first because the levels and captions refreshed below are read from it.
    settings_.OnThreshold[1][n] = s.onThreshold();
    settings_.OffThreshold[1][n] = s.offThreshold();
    {
        // Without the blockers these setValue calls would run moveSlider again from within its own
        // update.
        const QSignalBlocker blockOn(VScroll_Max[n]);
        const QSignalBlocker blockOff(VScroll_Min[n]);
        VScroll_Max[n]->setValue(s.onValue());
        VScroll_Min[n]->setValue(s.offValue());
    }
    Shape1[n]->setSliders(s.onValue(), s.offValue());
    // A box whose slider stayed put keeps its text, so typing in progress is not overwritten; an
    // empty box is filled.
    if (onMoved || Text1[n]->text().isEmpty())
        Text1[n]->setText(percentText(s.onThreshold()));
    if (offMoved || Text2[n]->text().isEmpty())
        Text2[n]->setText(percentText(s.offThreshold()));
    ShowThresholdLevels(i);
    ShowThresholdValues(i);
    ShowThresholdCaptions();
}

// Goes through the scroll bar instead of writing settings_, so a typed value passes the same
// moveOn and moveOff rules as a drag.
void frmRelays::typeThreshold(int i, bool on) {
    const auto n = std::size_t(i);
    QLineEdit* box = on ? Text1[n] : Text2[n];
    QScrollBar* bar = on ? VScroll_Max[n] : VScroll_Min[n];
    const int value = SliderOfThreshold(ThresholdOfTypedPercent(box->text(), savedText_[n]));
    if (bar->value() != value) {
        bar->setValue(value); // its update writes the box again
        return;
    }
    // The slider stays: a percent stays as typed ("12." on the way to "12.5"), anything else
    // shows the threshold again.
    if (!IsTypedPercent(box->text()))
        box->setText(percentText(on ? sliders_[n].onThreshold() : sliders_[n].offThreshold()));
}

// The row decides whose source number picks the unit and the visible page, while description and
// threshold captions follow the combo's current entry.
void frmRelays::ShowSourceLabels(int row) {
    for (int i = 0; i < RelayCount; ++i) {
        const auto n = std::size_t(i);
        const std::uint8_t s = settings_.RelaySource[std::size_t(row)][n];
        const int e = Combo1[n]->currentIndex();
        // Sources 0 to 7 show the threshold area, with the unit chosen by parity: source 3 takes
        // frmAOU_030, source 2 takes frmAOU_029. Any other source shows Picture1 and loses its
        // level texts.
        if (s < 8) {
            const QString unit = Text(s % 2 ? "frmAOU_030" : "frmAOU_029");
            lblJedLo[n]->setText(unit);
            lblJedHi[n]->setText(unit);
            thresholdStack[n]->setCurrentWidget(thresholdArea[n]);
        } else {
            Label11[n]->clear();
            Label12[n]->clear();
            thresholdStack[n]->setCurrentWidget(Picture1[n]);
        }
        // With nothing selected the entry is -1, and the description of entry 0 is used.
        lblOpis[n]->setText(Text(DescriptionKey(std::max(e, 0))));
        const bool follows = e >= 0 && e < 8;
        for (QWidget* w : {txtOpisOn[n], RelOn[n], txtOpisOff[n], RelOFF[n]})
            w->setVisible(follows && w->property("shownByType").toBool());
        // A number outside the catalogue is not used as a table index; GetUnitName gets -1
        // instead.
        const QString unit =
            follows ? modMain::GetUnitName(
                          BlockCatalogueTable::isEntry(settings_.OutputSource[std::size_t(e)])
                              ? blockState().BlockTable[settings_.OutputSource[std::size_t(e)]].Unit
                              : -1,
                          relayModuleType())
                    : QString();
        // Only block numbers below 64 get a unit beside the range limits; the others leave both
        // labels empty.
        const bool namedBlock = follows && settings_.OutputSource[std::size_t(e)] < 64;
        lblMin[n]->setText(namedBlock ? unit : QString());
        lblMax[n]->setText(namedBlock ? unit : QString());
    }
    ShowThresholdCaptions();
}

void frmRelays::ShowThresholdCaptions() {
    for (int i = 0; i < RelayCount; ++i) {
        const auto n = std::size_t(i);
        RelOFF[n]->setText(ThresholdCaption(settings_.OffThreshold[1][n]));
        iowindow::MarkChanged(RelOFF[n], settings_.OffThreshold[0][n] != settings_.OffThreshold[1][n]);
        RelOn[n]->setText(ThresholdCaption(settings_.OnThreshold[1][n]));
        iowindow::MarkChanged(RelOn[n], settings_.OnThreshold[0][n] != settings_.OnThreshold[1][n]);
        // Not just display: the edited source itself is replaced. It happens before label and
        // comparison, so a number such as 20 is shown and compared as NoSource.
        if (settings_.RelaySource[1][n] > 14)
            settings_.RelaySource[1][n] = NoSource;
        lblSource[n]->setText(SourceLabel(sourceLabels_, settings_.RelaySource[1][n]));
        iowindow::MarkChanged(lblSource[n], settings_.RelaySource[0][n] != settings_.RelaySource[1][n]);
    }
}

// The early return also guards OutputRangeZero, which is indexed by source. A threshold of 125
// tenths is passed on as 12.5 percent.
void frmRelays::ShowThresholdLevels(int i) {
    const auto n = std::size_t(i);
    const std::uint8_t s = settings_.RelaySource[1][n];
    if (s >= 8)
        return;
    const bool rangeZero = settings_.OutputRangeZero[s];
    const auto level = [&](int threshold) {
        return QString::number(ThresholdLevel(s, rangeZero, relayModuleType(), threshold / 10.0));
    };
    Label11[n]->setText(level(settings_.OffThreshold[1][n]));
    Label12[n]->setText(level(settings_.OnThreshold[1][n]));
}

void frmRelays::ShowThresholdValues(int i) {
    const auto n = std::size_t(i);
    const int e = Combo1[n]->currentIndex();
    // An entry outside 0 to 7 has no output and yields NoSource. Decimals are looked up only for
    // numbers below BlockCount, which keeps the table index in range; otherwise they are 0.
    const int block = e >= 0 && e < 8 ? settings_.OutputSource[std::size_t(e)] : NoSource;
    const int decimals = block < BlockCount ? blockState().BlockTable[block].Decimals : 0;
    lblAnaOutMin[n]->setText(ThresholdValueText(followed_[n], e, block, decimals, sliders_[n].offValue()));
    lblAnaOutMax[n]->setText(ThresholdValueText(followed_[n], e, block, decimals, sliders_[n].onValue()));
}

// Answers from the mark that ShowThresholdCaptions last set on the control, not from a new
// comparison of the rows.
bool frmRelays::IsMarked(const QWidget* control) {
    return iowindow::IsMarkedChanged(control);
}
