// What each heading of the module windows says and which controls stand under it, read with the
// shipped English texts in the program's font.
#include "modules/base/HeadingLayout.h"
#include "modules/base/ModuleWindowFixture.h"
#include "modules/cpu/CpuGen2WindowFixture.h"
#include "modules/cpu/CpuGen3WindowFixture.h"
#include "modules/slot/SlotModuleFixture.h"

#include "common/EnglishTexts.h"
#include "common/ProgramFont.h"
#include "core/AppState.h"
#include "modules/slot/frmDodeRiri.h"
#include "modules/slot/frmRuveRaza.h"
#include "modules/slot/frmZuveVodav.h"

#include <QApplication>
#include <QFont>

namespace {

// Both ends are included: Slice("Check1", 0, 3) gives Check1_0, Check1_1, Check1_2 and Check1_3. A
// first above last gives an empty list. Control names with gaps in their numbers are listed
// through Elements instead.
QStringList Slice(const char* array, int first, int last) {
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QStringLiteral("%1_%2").arg(QString::fromLatin1(array)).arg(i);
    return out;
}

// Shared by the three slot windows, which differ only in W and in the kind of module placed. The
// base class depends on W, so its members are reached through this->; without it the compiler
// would not look them up there.
template <typename W> class SlotWindowHeadings : public ModuleWindowFixture<W, SlotModuleFixture> {
protected:
    // The texts are loaded and the module is in its slot before the window is constructed, so the
    // window meets both from its first moment. Each test calls this once, before it looks up any
    // control, because the driver's window pointer is null until then.
    W& open(SlotModuleFixture::Kind kind) {
        LoadEnglishTexts();
        this->place(kind);
        this->window = std::make_unique<W>();
        this->window->show();
        this->window->setReading(false);
        // Switching the reading off does not prove that a job already under way has ended, so this
        // waits up to 30 seconds for it. A timeout fails the test, but the window is still
        // returned and the remaining checks run.
        EXPECT_TRUE(
            modMain::WaitUntil([this] { return !this->window->jobRunning(); }, std::chrono::seconds(30)));
        return *this->window;
    }
    // As a member it exists before open() builds the window, and it outlives the window, which
    // TearDown destroys before the fixture's own members go.
    ProgramFont font;
};

using MultiSensorHeadings = SlotWindowHeadings<frmZuveVodav>;
using TemperatureHeadings = SlotWindowHeadings<frmRuveRaza>;
using ElchHeadings = SlotWindowHeadings<frmDodeRiri>;

// The channel rows run from 0 to 9, but several columns fill only some of them: the auxiliary
// results stand in rows 0, 1, 2 and 9, and the tox settings in rows 6 and 7.
TEST_F(MultiSensorHeadings, EachHeadingStandsOverWhatItNames) {
    const QWidget& w = open(Kind::MultiSensor);
    ExpectFitsScreen(w);
    // Box 14 lies outside the run of 0 to 9 and is appended by hand, which makes eleven
    // references. The signal boxes on the next line follow the same pattern, so the two columns
    // stay paired.
    const QStringList references = Slice("RefSig", 0, 9) << "RefSig_14";
    const QStringList referenceSignals = Slice("Text7", 0, 9) << "Text7_14";
    // Each entry holds a heading's control name, its English text and the controls that belong to
    // it. A control may appear under several headings: txtWynik_0 belongs to the frame "Result"
    // and also to the column label "Result" inside it. Whoever moves a control to another column
    // has to change both entries.
    ExpectHeadings(w,
                   {
                       {"Frame4", "Channel", Slice("Check1", 0, 9) + Slice("Label1", 0, 9)},
                       {"Frame3", "Result",
                        Slice("txtSygnalWuV", 0, 9) + Slice("Text2", 0, 9) + Slice("txtWynik", 0, 9) +
                            Slice("txtUsred", 0, 9) + QStringList{"Command5"}},
                       {"Label24", "µV", Slice("txtSygnalWuV", 0, 9)},
                       {"Label17", "Digits", Slice("Text2", 0, 9)},
                       {"Label4", "Result", Slice("txtWynik", 0, 9)},
                       {"Label21", "Aux.", Elements("txtWynikAux", {0, 1, 2, 9})},
                       {"Label22", "Avg. time", Slice("txtUsred", 0, 9) << "Command5"},
                       {"Frame1", "References",
                        Slice("Text3", 0, 9) + Slice("cmdZeruj", 0, 9) + references + referenceSignals +
                            QStringList{"Command2", "Command3", "Command4"}},
                       {"Label2", "Zero signal", Slice("Text3", 0, 9)},
                       {"Label15", "Ref.", references},
                       {"Label23", "Signal µV", referenceSignals},
                       {"Frame5", "Tox channels", Elements("Text1", {6, 7}) + Elements("CmdTypGazu", {6, 7})},
                       {"Label10", "Gas", Elements("Text1", {6, 7})},
                       {"Label11", "Zero shift", Elements("Text4", {6, 7})},
                       {"Label9", "Correction", Elements("Text5", {6, 7}) + Elements("Text6", {6, 7})},
                       {"Label19", "SO2", Elements("Text5", {6, 7})},
                       {"Label20", "NO", Elements("Text6", {6, 7})},
                       {"Frame2", "Factory settings", {"Command8", "Command9"}},
                       {"Frame6", "Baud rate", {"Command10"}},
                       {"Frame8", "Serial no", {"Text13", "Command16"}},
                   });
    // The units stand beside the references they belong to.
    const std::vector<std::pair<QString, QString>> units{
        {"Label12", "RefSig_1"},   {"Label16", "RefSig_2"},     {"Label18_3", "RefSig_3"},
        {"Label18_4", "RefSig_4"}, {"Label18_14", "RefSig_14"}, {"Label14", "RefSig_5"},
        {"Label13_6", "RefSig_6"}, {"Label13_7", "RefSig_7"}};
    for (const auto& [unit, box] : units) {
        // Both rectangles must be in the same coordinates to be compared, whatever parents the two
        // controls have.
        const QRect u = InWindow(control(unit)), b = InWindow(control(box));
        // The vertical spans must overlap and the box must end left of where the unit begins. For
        // a box from 100 to 120, a unit from 104 to 118 passes, since 104 < 120 and 100 < 118; a
        // unit one row lower, from 130 to 144, fails because 130 is not below 120.
        EXPECT_TRUE(u.top() < b.bottom() && b.top() < u.bottom() && b.right() < u.left())
            << unit.toStdString();
    }
    // The position check above would also pass with the wrong unit beside a box, so some of the
    // unit texts are compared here.
    EXPECT_EQ(text("Label16"), "ohm");
    EXPECT_EQ(text("Label14"), "%");
    EXPECT_EQ(text("Label13_6"), "ppm");
}

// Only rows 4 to 7 have a resistance, so the "ohm" column is shorter than its neighbours. The
// cmdZeruj, cmdUsun and cmdKal buttons have no column heading of their own and are listed only
// under the frame "References".
TEST_F(TemperatureHeadings, EachHeadingStandsOverWhatItNames) {
    const QWidget& w = open(Kind::Temperature);
    ExpectFitsScreen(w);
    ExpectHeadings(w,
                   {
                       {"Frame3", "Readings",
                        Slice("txtSygnalWuV", 0, 9) + Slice("Text2", 0, 9) + Slice("txtWynik", 0, 9) +
                            Slice("txtWynikAux", 4, 7) + Slice("txtUsred", 0, 9) + QStringList{"Command5"}},
                       {"Label5", "µV", Slice("txtSygnalWuV", 0, 9)},
                       {"Label6", "Digits", Slice("Text2", 0, 9)},
                       {"Label4", "Temperature", Slice("txtWynik", 0, 9)},
                       {"Label7", "ohm", Slice("txtWynikAux", 4, 7)},
                       {"Label8", "Avg. time", Slice("txtUsred", 0, 9) << "Command5"},
                       {"Frame1_0", "References",
                        Slice("Text3", 0, 9) + Slice("cmdZeruj", 0, 9) + Slice("cmdUsun", 0, 9) +
                            Slice("RefSig", 0, 9) + Slice("cmdKal", 0, 9)},
                       {"Label9", "Zero signal", Slice("Text3", 0, 9)},
                       {"Label10", "Ref.", Slice("RefSig", 0, 9)},
                       {"Frame2", "Module", {"Label11", "Text13", "Command16", "lblVersion"}},
                   });
    // This label is listed above as content of the frame "Module", not as a heading, so its text
    // is checked separately.
    EXPECT_EQ(text("Label11"), "Serial no.:");
}

// This window has seven channel rows, 0 to 6. The gas type covers rows 0 to 5 only, the reference
// signal rows 5 and 6 only, and the single resistance box belongs to row 0, so the lists must not
// be evened out to one length.
TEST_F(ElchHeadings, EachHeadingStandsOverWhatItNames) {
    const QWidget& w = open(Kind::Elch);
    ExpectFitsScreen(w);
    ExpectHeadings(w, {
                          {"Frame3", "Readings",
                           Slice("txtSygnalWuV", 0, 6) + Slice("txtWynik", 0, 6) + Slice("txtUsred", 0, 6) +
                               QStringList{"txtWynikAux_0", "Command2"}},
                          {"Label12_1", "uV", Slice("txtSygnalWuV", 0, 6)},
                          {"Label4", "Result", Slice("txtWynik", 0, 6)},
                          {"Label5", "ohm", {"txtWynikAux_0"}},
                          {"Label22", "Avg. time", Slice("txtUsred", 0, 6) << "Command2"},
                          {"Frame5", "Gas type", Slice("Text1", 0, 5) + Slice("CmdTypGazu", 0, 5)},
                          {"Frame1", "References",
                           Slice("Text3", 0, 6) + Slice("cmdZeruj", 0, 6) + Slice("RefSig", 0, 6) +
                               Slice("cmdKal", 0, 6) + Elements("Text7", {5, 6})},
                          {"Label2", "Zero signal", Slice("Text3", 0, 6)},
                          {"Label15", "Ref.", Slice("RefSig", 0, 6)},
                          {"Label23", "Signal µV", Elements("Text7", {5, 6})},
                          {"FrameStandard", "Standard", {"cmdStandard", "Command3", "btnCrossZeroing"}},
                          {"Frame6", "Baud rate", {"Option1_0", "Option1_1", "Command5"}},
                          {"Frame4", "Serial no", {"Text13", "Command16"}},
                      });
}

// The window fixture brings its own open(), so only the font is added here. It has to be a member
// for the same reason as in the slot windows: it must be there before the window is and stay until
// the window is gone.
class CpuGen2Headings : public CpuGen2Window {
protected:
    ProgramFont font;
};

// Four channels, 0 to 3, of which only 0 and 2 have tox settings. Label13 plays two parts: it is
// content of the frame "Channel" and itself the heading "Active" over the same four switches.
TEST_F(CpuGen2Headings, EachHeadingStandsOverWhatItNames) {
    const QWidget& w = open();
    ExpectFitsScreen(w);
    ExpectHeadings(
        w, {
               {"Frame3", "Readings",
                Slice("txtSygnalWuV", 0, 3) + Slice("txtWynik", 0, 3) + Slice("Command2", 0, 3) +
                    QStringList{"txtWynikAux_3", "Command11"}},
               {"Label12_1", "µV", Slice("txtSygnalWuV", 0, 3)},
               {"Label4", "Value", Slice("txtWynik", 0, 3)},
               {"Label22_1", "Avg. time", Slice("txtUsred", 0, 3) << "Command11"},
               {"Label22_0", "DP", Slice("Command2", 0, 3)},
               {"Frame1", "References, calibration, zeros",
                Slice("RefSig", 0, 3) + Slice("Text8", 0, 3) + Slice("Text3", 0, 3) + Slice("cmdUsun", 0, 3) +
                    QStringList{"Command3"}},
               {"Label15", "Ref.", Slice("RefSig", 0, 3) << "Command3"},
               {"Label23_0", "Signal µV", Slice("Text8", 0, 3)},
               {"Label16", "Zero", Slice("Text3", 0, 3)},
               {"Frame7", "Channel", Slice("Check1", 0, 3) << "Label13"},
               {"Label13", "Active", Slice("Check1", 0, 3)},
               {"Frame5", "Tox channel settings", Elements("Text1", {0, 2}) + Elements("Text4", {0, 2})},
               {"Label9", "Gas", Elements("Text1", {0, 2})},
               {"Label10", "Zero shift [ppm]", Elements("Text4", {0, 2})},
               {"Frame4", "General settings", {"Text13", "Command16"}},
               {"Frame6", "O2 sensor type", {"cmbSensorO2", "Command4"}},
               {"Frame2", "O2 range", {"Option70_0", "Option70_1"}},
           });
    // Each switch says which channel it switches.
    EXPECT_EQ(text("Check1_0"), "Tox0");
    EXPECT_EQ(text("Check1_3"), "Tint");
}

class CpuGen3Headings : public CpuGen3Window {
protected:
    ProgramFont font;
};

// The references run from 0 to 10 while readings, zeros and channel switches stop at 8, so two
// reference rows have no zero beside them. The tox channels are 2 and 3 here, not 0 and 2 as in
// the generation II window.
TEST_F(CpuGen3Headings, EachHeadingStandsOverWhatItNames) {
    const QWidget& w = open(230);
    ExpectFitsScreen(w);
    ExpectHeadings(
        w, {
               {"Frame3", "Readings",
                Slice("txtSygnalWuV", 0, 8) + Slice("txtWynik", 0, 8) + Slice("txtUsred", 0, 8) +
                    QStringList{"chkCSV", "Command11"}},
               {"Label12_1", "µV", Slice("txtSygnalWuV", 0, 8)},
               {"Label4", "Value", Slice("txtWynik", 0, 8)},
               // The averaging button alone under its column, not on the CSV switch's row.
               {"Label22_1", "Avg. time", Slice("txtUsred", 0, 8) << "Command11"},
               {"Frame1", "References, calibration, zeros",
                Slice("RefSig", 0, 10) + Slice("Text8", 0, 10) + Slice("cmdKal", 0, 10) +
                    Slice("Text3", 0, 8) + Slice("cmdUsun", 0, 8) + QStringList{"Command3", "Command8"}},
               {"Label15", "Ref.", Slice("RefSig", 0, 10) << "Command3"},
               {"Label23_100", "Signal µV", Slice("Text8", 0, 10) << "Command8"},
               {"Label16", "Zero", Slice("Text3", 0, 8)},
               {"Frame7", "Channel", Slice("Check1", 0, 8)},
               {"Label13", "Active", Slice("Check1", 0, 8)},
               {"Frame5", "Tox channel settings", Elements("Text1", {2, 3}) + Elements("CmdTypGazu", {2, 3})},
               {"Frame6", "O2 sensor type", {"cmbSensorO2", "Command4"}},
               {"Frame2", "O2 range", Slice("Option70", 0, 3)},
               {"Frame4", "General settings", {"lblSerial", "Command16", "Check2", "Check3"}},
           });
    // Compares the two controls directly: the switch may begin only where the averaging button
    // ends, or lower.
    const QRect csv = InWindow(control("chkCSV")), change = InWindow(control("Command11"));
    EXPECT_GE(csv.top(), change.bottom()) << "the CSV switch has a row of its own";
}

TEST_F(MultiSensorHeadings, PressureSensorKindsReadInEnglish) {
    open(Kind::MultiSensor);
    QStringList kinds;
    // The runner is called in place of showing the dialog, so the test can read its options
    // without a user. It has to be installed before the click that opens the dialog, and it fills
    // kinds while that click is still running.
    modulewindow::dialogRunner() = [&kinds](QDialog& d) {
        for (int k : {0, 1, 4})
            kinds << d.findChild<QAbstractButton*>(QStringLiteral("Option1_%1").arg(k))->text();
        // Ends the dialog as cancelled, so no sensor kind is chosen.
        return int(QDialog::Rejected);
    };
    // Off, then on again: switching the pressure channel on asks for its sensor.
    click("Check1_3");
    click("Check1_3");
    // Comparing the whole list also shows that the dialog opened exactly once: had the first click
    // opened it too, there would be six texts instead of three.
    EXPECT_EQ(kinds,
              (QStringList{"Differential pressure [Pa]", "Internal flow", "Differential pressure [hPa]"}));
}

} // namespace
