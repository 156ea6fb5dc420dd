// What the IR windows' headings stand over, as the user reads them with the shipped English texts:
// per window a table of heading text -> the controls under it (a column heading above them, a row
// name on their left, a frame around them).
#include "ir/compensation/NtcFixture.h"
#include "ir/newer/NewerIrFixture.h"
#include "ir/slot/IrWindowFixture.h"
#include "ir/standalone/StandAloneFixture.h"

#include "common/ProgramFont.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "ir/compensation/diaRizuZANTCCalib.h"
#include "ir/newer/frmRizuZA2ch_lumen.h"
#include "ir/standalone/frmMiniOrvixRizuZA.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <memory>
#include <optional>

namespace {

// How a heading lies to its controls: Above compares columns, Left compares rows, and Around goes
// by widget parentage.
enum class Place { Above, Left, Around };

// One row of a table: the heading's object name, the text it must show and the object names of the
// controls it serves. With an empty list of controls just the text is checked.
struct Heading {
    const char* name;
    QString text;
    Place place;
    std::vector<const char*> controls;
};

// Maps a widget's corner into the window, so that widgets with different parents can be compared
// in one set of coordinates. The window has to be an ancestor of the widget.
QRect InWindow(const QWidget* w, const QWidget* window) {
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

// Each heading reads its text and stands over, beside or around each of its controls.
void ExpectHeadings(QWidget* window, const std::vector<Heading>& headings) {
    for (const Heading& h : headings) {
        SCOPED_TRACE(h.name);
        auto* heading = window->findChild<QWidget*>(QString::fromLatin1(h.name));
        // A fatal check leaves this function, not the test: the remaining headings of this table
        // go unchecked, but the caller carries on after the call. The trace above puts the
        // heading's name into the message.
        ASSERT_NE(heading, nullptr);
        if (auto* label = qobject_cast<QLabel*>(heading))
            EXPECT_EQ(label->text(), h.text);
        else if (auto* group = qobject_cast<QGroupBox*>(heading))
            EXPECT_EQ(group->title(), h.text);
        else
            ADD_FAILURE() << "neither a label nor a frame";
        const QRect head = InWindow(heading, window);
        for (const char* name : h.controls) {
            SCOPED_TRACE(name);
            auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr);
            const QRect c = InWindow(control, window);
            switch (h.place) {
            case Place::Above:
                // The column ranges need only share a pixel: a heading from 10 to 60 serves a
                // control from 50 to 120, but not one that starts at 61. The heading must also end
                // no lower than the control's top edge.
                EXPECT_TRUE(head.left() <= c.right() && c.left() <= head.right()) << "columns apart";
                EXPECT_LE(head.bottom(), c.top()) << "heading not above";
                break;
            case Place::Left:
                // The heading's middle must fall within the control's height, so a short label
                // beside a tall box passes even when their tops differ.
                EXPECT_TRUE(c.top() <= head.center().y() && head.center().y() <= c.bottom()) << "rows apart";
                EXPECT_LE(head.right(), c.left()) << "name not on the left";
                break;
            case Place::Around:
                // Nesting is tested through parents, not coordinates, so a control deeper inside
                // the frame, in a container of its own, counts too.
                EXPECT_TRUE(heading->isAncestorOf(control)) << "outside the frame";
                break;
            }
        }
    }
}

// The program's font while a heading test runs; its fixture's TearDown gives the old one back.
std::optional<ProgramFont> programFont;

// Has to be called before the window is built, so that its captions come from the loaded texts and
// its sizes from the program's font. If a font is still held, emplace destroys it before it makes
// the new one.
void UseEnglishAsTheUserSeesIt() {
    LoadEnglishTexts();
    programFont.emplace();
}

class NewerIrHeadings : public NewerIrFixture {
protected:
    // Works from the inside out: the window goes first, while the texts and the font it was built
    // with still exist, then those two, and the base fixture last.
    void TearDown() override {
        window.reset();
        resetAppState();
        programFont.reset();
        NewerIrFixture::TearDown();
    }
    std::unique_ptr<frmRizuZA2ch_lumen> window;
};

TEST_F(NewerIrHeadings, EachHeadingStandsOverItsControls) {
    UseEnglishAsTheUserSeesIt();
    appState().DataFolder = folder.path();
    window = std::make_unique<frmRizuZA2ch_lumen>();
    window->show();
    // The averaging times of channels 0..3 stand in the rows of Ch1, Ch2, NTC1 and NTC2.
    ExpectHeadings(
        window.get(),
        {
            {"Label25", "AVRTime", Place::Above, {"Text9_0", "Text9_1", "Text9_2", "Text9_3", "Command12"}},
            {"Text1_Label", "Ch1", Place::Left, {"Text1", "Label9", "Text9_0"}},
            {"Text19_Label", "Ch2", Place::Left, {"Text19", "Label19", "Text9_1"}},
            {"Text18_Label", "Normalised", Place::Left, {"Text18", "Label36"}},
            {"Text10_Label", "Concentration", Place::Left, {"Text10", "Label6"}},
            {"Text17_Label", "NTC1", Place::Left, {"Text17", "Text9_2"}},
            {"Text14_Label", QString::fromUtf8("T1 [°C]"), Place::Left, {"Text14"}},
            {"Text20_Label", "NTC2", Place::Left, {"Text20", "Text9_3"}},
            {"Text22_Label", QString::fromUtf8("T2 [°C]"), Place::Left, {"Text22"}},
            {"Text23_Label", "Sin1", Place::Left, {"Text23"}},
            {"Text24_Label", "Sin2", Place::Left, {"Text24"}},
            {"Label12_1", "Reference gas", Place::Above, {"txtStezenie_1", "txtStezenie_11"}},
            {"lblJedn_1", "[ppm]", Place::Above, {"txtStezenie_1", "txtStezenie_11"}},
            {"Label2", "Signal", Place::Above, {"Text2_1", "Text21_1", "Text2_11", "Text21_11"}},
            {"lblJedn_12", "uV(Ch1)", Place::Above, {"Text2_1", "Text2_11"}},
            {"lblJedn_0", "uV(Ch2)", Place::Above, {"Text21_1", "Text21_11"}},
            {"Frame8",
             "Zeroing",
             Place::Around,
             {"txtZeroShift", "txtZeroGas", "Label16", "Label20", "Command17", "Command11", "Command5"}},
        });
    // The second page of the settings: corrections and the module's own hardware.
    window->findChild<QTabWidget*>(QStringLiteral("tabSettings"))->setCurrentIndex(1);
    // The tab is switched first because a page that has not been shown may not have its layout
    // applied yet, and positions read from it would mean little. Here one box can serve two
    // headings: txtPote_0 stands under Label8_9 and to the right of Label13_1.
    ExpectHeadings(window.get(),
                   {
                       {"Label8_9", "base", Place::Above, {"txtPote_0", "txtAmpli_0", "Command22_0"}},
                       {"Label8_10", "auxiliary", Place::Above, {"txtPote_1", "txtAmpli_1", "Command22_1"}},
                       {"Label13_1", "Potentiometer", Place::Left, {"txtPote_0", "txtPote_1", "Command21"}},
                       {"Label13_0", "Amplitude", Place::Left, {"txtAmpli_0", "txtAmpli_1"}},
                       {"Label13_3", "CO2", Place::Left, {"Text12", "Command13"}},
                       {"Label13_2", "CH4", Place::Left, {"Text16", "Command8"}},
                       {"Label13_4", "O2", Place::Left, {"Text3", "Command15"}},
                       {"Frame12",
                        "Lamp Settings",
                        Place::Around,
                        {"txtDAC", "Command23", "txtFreq", "Command26", "txtWyp", "Command27"}},
                   });
}

// The grid the older and the stand-alone windows share.
std::vector<Heading> PointGridHeadings() {
    // Two rows far apart, 1 and 11, are enough to show that a heading stands over its column and
    // not just over the nearest box. The list is returned by value, so each test can append the
    // headings of its own window.
    return {
        {"Label12_1", "Reference gas", Place::Above, {"txtStezenie_1", "txtStezenie_11"}},
        {"Label2", "Signal", Place::Above, {"Text2_1", "Text21_1", "Text2_11", "Text21_11"}},
        {"lblJedn_12", QString::fromUtf8("µV(Ch1)"), Place::Above, {"Text2_1", "Text2_11"}},
        {"lblJedn_0", QString::fromUtf8("µV(Ch2)"), Place::Above, {"Text21_1", "Text21_11"}},
    };
}

class OlderIrHeadings : public IrWindow {
protected:
    void TearDown() override {
        programFont.reset();
        IrWindow::TearDown();
    }
};

TEST_F(OlderIrHeadings, EachHeadingStandsOverItsControls) {
    UseEnglishAsTheUserSeesIt();
    open();
    std::vector<Heading> headings = PointGridHeadings();
    const std::vector<Heading> measurements{
        {"Label25", "Avg. time", Place::Above, {"Text9_0", "Text9_1", "Text9_9"}},
        {"Label21", "Ch1", Place::Left, {"Text1", "Label9", "Text9_0"}},
        {"Label33", "Ch2", Place::Left, {"Text19", "Label19", "Text9_1"}},
        {"Label34", "Temperature", Place::Left, {"Text14", "Text9_9"}},
        {"Frame8", "Zeroing", Place::Around, {"txtZeroShift", "txtZeroGas", "Command17", "Command11"}},
        {"Frame10", "Sensor serial number", Place::Around, {"Text13", "Command16"}},
    };
    // The shared grid and this window's own headings are joined, so that one call checks both.
    headings.insert(headings.end(), measurements.begin(), measurements.end());
    ExpectHeadings(window.get(), headings);
}

class StandAloneHeadings : public StandAloneFixture {
protected:
    void TearDown() override {
        window.reset();
        // frmMiniOrvixRizuZA keeps state outside its objects, so destroying the window is not
        // enough to give the next test a fresh start.
        frmMiniOrvixRizuZA::resetState();
        resetAppState();
        programFont.reset();
        StandAloneFixture::TearDown();
    }
    frmMiniOrvixRizuZA& open(std::uint8_t type) {
        // The old window goes before the module type changes and the new one is built after it, so
        // no window spans two types. The returned reference lasts until the next open or TearDown.
        window.reset();
        install(type);
        window = std::make_unique<frmMiniOrvixRizuZA>();
        window->show();
        return *window;
    }
    std::unique_ptr<frmMiniOrvixRizuZA> window;
};

TEST_F(StandAloneHeadings, TheMiniAnalysersMeasurementsAndGrid) {
    UseEnglishAsTheUserSeesIt();
    open(27);
    std::vector<Heading> headings = PointGridHeadings();
    headings.push_back({"Label25", "AVRTime", Place::Above, {"Text9_0", "Text9_1", "Text9_9"}});
    headings.push_back({"Label21", "Ch1", Place::Left, {"Text1", "Text9_0"}});
    headings.push_back({"Label33", "Ch2", Place::Left, {"Text19", "Text9_1"}});
    headings.push_back({"Frame10", "Sensor serial number", Place::Around, {"Text13", "Command16"}});
    ExpectHeadings(window.get(), headings);
}

TEST_F(StandAloneHeadings, TheNineChannelsWithTheirAveragingTimes) {
    UseEnglishAsTheUserSeesIt();
    open(28);
    std::vector<Heading> headings = PointGridHeadings();
    // The number after the underscore ties a channel's controls together: channel 4 has Label8_4,
    // Text3_4, Text25_4, Command13_4 and Text20_4. If two rows were swapped in part, a name would
    // stand beside another channel's boxes and the Left check would fail.
    headings.push_back(
        {"lblAvrTimeHeading",
         "AVRTime",
         Place::Above,
         {"Text20_0", "Text20_1", "Text20_2", "Text20_3", "Text20_4", "Text20_5", "Text20_6"}});
    headings.push_back(
        {"Label8_0", "IR (base.)", Place::Left, {"Text3_0", "Text25_0", "Label54", "Text20_0"}});
    headings.push_back(
        {"Label8_4", "NTC1(AIN7)", Place::Left, {"Text3_4", "Text25_4", "Command13_4", "Text20_4"}});
    headings.push_back(
        {"Label8_5", "NTC2(AIN8)", Place::Left, {"Text3_5", "Text25_5", "Command13_5", "Text20_5"}});
    headings.push_back(
        {"Label8_6", "Press(AIN3-AIN4)", Place::Left, {"Text3_6", "Text25_6", "Command23", "Text20_6"}});
    ExpectHeadings(window.get(), headings);
}

class NtcDialogHeadings : public NtcFixture {
protected:
    void TearDown() override {
        programFont.reset();
        NtcFixture::TearDown();
    }
};

// Ohm beside the resistances, microvolts beside the signals, and nothing under the boxes.
TEST_F(NtcDialogHeadings, EachBoxHasItsNameBeforeAndItsUnitAfterIt) {
    UseEnglishAsTheUserSeesIt();
    slotModule();
    auto& dialog = take(std::make_unique<diaRizuZANTCCalib>(9), true);
    // Stopped, the button that starts the measuring says so (not "Result").
    EXPECT_EQ(text("Command2"), "Measure");
    const QString microvolts = QString::fromUtf8("µV");
    // The unit labels appear twice. As controls of Label1 and the other names they must lie on the
    // name's row and to its right; as headings with no controls just their text is checked, ohm or
    // microvolts.
    ExpectHeadings(&dialog, {
                                {"Label1", "Reference resistance:", Place::Left, {"Text1", "Label2"}},
                                {"Label3", "Signal at the reference:", Place::Left, {"Text2", "Label4"}},
                                {"Label5", "Resistance:", Place::Left, {"Text3", "Label6"}},
                                {"Label7", "Signal:", Place::Left, {"Text4", "Label8"}},
                                {"Label10", QString::fromUtf8("Temperature (°C):"), Place::Left, {"Text5"}},
                                {"Label2", "ohm", Place::Left, {}},
                                {"Label6", "ohm", Place::Left, {}},
                                {"Label4", microvolts, Place::Left, {}},
                                {"Label8", microvolts, Place::Left, {}},
                            });
}

} // namespace
