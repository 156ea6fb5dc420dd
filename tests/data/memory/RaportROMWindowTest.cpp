// The memory read tool's window, offscreen, against the simulated "Fluvan" CPU.
#include "modules/base/ModuleFixture.h"

#include "SimLogger.h"
#include "common/EnglishTexts.h"
#include "core/SettingsFile.h"
#include "data/memory/frmRaportROM.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the memory read window through its named controls and checks the frames on the simulated
// bus, the grid and boxes, and the messages raised. The set-up enters a unit of type 144, puts
// known bytes in cell 10 and installs a logger; a test then stores its settings, calls open(),
// fills boxes and clicks. open() empties the bus record, so later frame counts start with the
// first click. The window is destroyed before the base fixture is torn down.
class RaportROMWindow : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        LoadEnglishTexts();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        linkState().NoAnswer = false;
        linkState().ModuleTable[0][0] = {144, 0, 0};
        bus.module(0).setCell(10, {0x0A, 0x01, 0x02, 0x03}, 1);
        sim::InstallLogger(bus.module(0), 1);
    }
    void TearDown() override {
        window.reset();
        ModuleFixture::TearDown();
    }

    void open() {
        window = std::make_unique<frmRaportROM>();
        window->show();
        bus.clearReceived();
    }
    template <typename Widget = QWidget> Widget* control(const char* name) const {
        auto* w = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void type(const char* box, const QString& text) { control<QLineEdit>(box)->setText(text); }
    void click(const char* button) { control<QPushButton>(button)->click(); }
    QTableWidget* grid() const { return control<QTableWidget>("MSFlexGrid1"); }
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = grid()->item(row, column);
        return item ? item->text() : QString();
    }
    QString rowHeader(int row) const { return grid()->verticalHeaderItem(row)->text(); }

    QTemporaryDir dataFolder;
    std::unique_ptr<frmRaportROM> window;
};

TEST_F(RaportROMWindow, TheLoggerChoiceIsOfferedOnFluvanUnitsOnlyAndKeptInTheSettings) {
    struct Case {
        int type;
        const char* serialEE;
        bool offered, ticked;
    };
    // Types 144 and 152 get the check box and 230 does not. The third case stores 1 and still
    // expects a hidden, unticked box, so the stored choice must not count on such a unit.
    for (const Case& c :
         {Case{144, "1", true, true}, Case{152, "0", true, false}, Case{230, "1", false, false}}) {
        linkState().ModuleTable[0][0] = {std::uint8_t(c.type), 0, 0};
        modMain::SaveIniValue("Fluvan", "SerialEE", c.serialEE);
        open();
        auto* chk = control<QCheckBox>("chkFluvan");
        EXPECT_EQ(!chk->isHidden(), c.offered) << c.type;
        EXPECT_EQ(chk->isChecked(), c.ticked) << c.type;
        EXPECT_EQ(control("TxtMemType")->isHidden(), c.ticked) << c.type;
        EXPECT_EQ(control("Label4")->isHidden(), c.ticked) << c.type;
        EXPECT_EQ(control("ProgressBar1")->isHidden(), !c.ticked) << c.type;
        EXPECT_EQ(chk->palette().color(QPalette::WindowText), c.ticked ? QColor(255, 0, 0) : QColor(0, 0, 0));
        // A click turns the mode over; closing keeps it. A unit without a logger leaves the
        // choice as it was.
        if (c.offered) {
            chk->click();
            EXPECT_EQ(control("TxtMemType")->isHidden(), !c.ticked) << c.type;
        }
        window->close();
        // Ticked 144 is clicked off and must store 0, unticked 152 is clicked on and must store 1,
        // and 230 keeps the 1 it started with.
        const char* kept = c.offered ? (c.ticked ? "0" : "1") : c.serialEE;
        EXPECT_EQ(modMain::ReadIniValue("Fluvan", "SerialEE", ""), kept) << c.type;
        // open() builds the new window before its assignment drops the old one, so without this
        // two windows would exist at once.
        window.reset();
    }
}

TEST_F(RaportROMWindow, TypedReadShows132BytesNARow) {
    open();
    struct Case {
        const char* perRow;
        int columns, rows;
    };
    // A read is 132 bytes whatever the row width, and an incomplete row is left out: 5 a row gives
    // 26 rows and leaves 2 bytes unshown, 16 gives 8 rows and leaves 4. Widths 0 and 20 fall back
    // to 4 a row, hence 33 rows.
    for (const Case& c :
         {Case{"4", 4, 33}, Case{"5", 5, 26}, Case{"16", 16, 8}, Case{"0", 4, 33}, Case{"20", 4, 33}}) {
        bus.clearReceived();
        type("TxtBlockNo", "10");
        type("TxtMemType", "257"); // type 1
        type("TxtIloscBlokow", c.perRow);
        click("cmdRead");
        const QList<QByteArray> sent = framesOf(17);
        ASSERT_EQ(sent.size(), 22) << c.perRow;
        // Each of the 22 frames fetches 6 bytes, so the last starts 21 * 6 = 126 past the typed
        // address. The type 257 goes out as its low byte 1, with nothing carried into the byte
        // after it.
        EXPECT_EQ(sent[21], bytes({17, 0, 10 + 126, 0, 1, 0, 0, 0})) << c.perRow;
        EXPECT_EQ(grid()->columnCount(), c.columns) << c.perRow;
        EXPECT_EQ(grid()->rowCount(), c.rows) << c.perRow;
        EXPECT_EQ(cell(0, 0), "0A") << c.perRow;
        EXPECT_EQ(cell(0, 3), "03") << c.perRow;
        EXPECT_EQ(rowHeader(c.rows - 1), QStringLiteral("B %1").arg(c.rows));
        EXPECT_EQ(grid()->horizontalHeaderItem(0)->text(), "R 1");
    }
    // Unanswered bytes are no bytes the analyser sent.
    bus.faults().silent = true;
    click("cmdRead");
    EXPECT_EQ(cell(0, 0), "--");
}

TEST_F(RaportROMWindow, NumbersOutsideTheirRangesAreRefusedAndNothingGoesOut) {
    open();
    // 65409 is the highest start because the last frame lies 126 further on: 65409 + 126 = 65535,
    // the largest 16-bit address.
    const char* address = "The block address must be a whole number from 0 to 65409.";
    const char* memoryType = "The memory type must be a whole number.";
    // 16777215 is 2^24 - 1, the most that the three value bytes of the command 4 frame can hold.
    const char* value = "The value must be a whole number from 0 to 16777215.";
    struct Case {
        const char* box;
        const char* text;
        const char* button;
        const char* refusal;
    };
    for (const Case& c :
         {Case{"TxtBlockNo", "65410", "cmdRead", address}, Case{"TxtBlockNo", "-1", "cmdRead", address},
          Case{"TxtBlockNo", "12a", "cmdRead", address}, Case{"TxtMemType", "x", "cmdRead", memoryType},
          Case{"Text6", "16777216", "Command1", value}, Case{"Text6", "-1", "Command1", value},
          Case{"Text6", "1.5", "Command1", value}}) {
        // The three boxes go back to valid values first, so the single refusal must come from the
        // one spoilt next.
        type("TxtBlockNo", "0");
        type("TxtMemType", "1");
        type("Text6", "0");
        type(c.box, c.text);
        prompts.shown.clear();
        click(c.button);
        EXPECT_TRUE(frames().isEmpty()) << c.box << " " << c.text;
        ASSERT_EQ(prompts.shown.size(), 1) << c.box << " " << c.text;
        EXPECT_EQ(prompts.shown[0].text, c.refusal) << c.box << " " << c.text;
    }
    type("TxtBlockNo", "65409");
    click("cmdRead");
    EXPECT_EQ(framesOf(17).size(), 22);
}

TEST_F(RaportROMWindow, LoggerReadShowsTheAskedBlocksFromTheirPages) {
    // The stored 1 opens the window in logger mode, where the same button reads pages with command
    // 12 instead of cells with command 17.
    modMain::SaveIniValue("Fluvan", "SerialEE", "1");
    sim::PokeLoggerBlock(bus.module(0), 5, 0, QByteArray("\x0A\x11", 2));
    sim::PokeLoggerBlock(bus.module(0), 8, 127, QByteArray("\x42", 1));
    open();
    type("TxtBlockNo", "5");
    type("TxtIloscBlokow", "3");
    click("cmdRead");
    // A page holds two blocks of 128 bytes and starts at an even block, so block 5 is the second
    // half of page 4. The 3 blocks asked for become 4, blocks 5 to 8, and the last of them needs
    // the page at 8.
    EXPECT_EQ(framesOf(12),
              (QList<QByteArray>{bytes({12, 0, 4, 0, 0, 0, 0, 0}), bytes({12, 0, 6, 0, 0, 0, 0, 0}),
                                 bytes({12, 0, 8, 0, 0, 0, 0, 0})}));
    // Four blocks of 128 bytes fill 64 rows of 8. A block takes 16 rows, so row 63 belongs to
    // block 5 + 3 = 8.
    ASSERT_EQ(grid()->rowCount(), 64);
    ASSERT_EQ(grid()->columnCount(), 8);
    EXPECT_EQ(grid()->horizontalHeaderItem(7)->text(), "B8");
    for (int row : {0, 15, 16, 32, 48, 63})
        EXPECT_EQ(rowHeader(row), QStringLiteral("Block %1").arg(5 + row / 16)) << row;
    EXPECT_EQ(cell(0, 0), "0A");
    EXPECT_EQ(cell(0, 1), "11");
    EXPECT_EQ(cell(63, 7), "42");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(RaportROMWindow, LoggerReadStaysInsideTheLogger) {
    modMain::SaveIniValue("Fluvan", "SerialEE", "1");
    sim::InstallLogger(bus.module(0), 2);
    open();
    // 10 blocks from 1020 of 1024: 4 blocks, and the box says so.
    type("TxtBlockNo", "1020");
    type("TxtIloscBlokow", "10");
    click("cmdRead");
    EXPECT_EQ(control<QLineEdit>("TxtIloscBlokow")->text(), "4");
    EXPECT_EQ(framesOf(12).size(), 2);
    EXPECT_EQ(grid()->rowCount(), 64);
    EXPECT_EQ(cell(63, 7), "FF");
    // From the logger's end on nothing is left: a box, no page.
    bus.clearReceived();
    type("TxtBlockNo", "1024");
    click("cmdRead");
    EXPECT_TRUE(framesOf(12).isEmpty());
    // Prompts were not cleared since the shortened read, so a count of 1 also shows that the
    // shortening itself raised none.
    ASSERT_EQ(prompts.shown.size(), 1);
    // A page that does not come: the read stops and says where, the grid stays unfilled.
    prompts.shown.clear();
    bus.module(0).logger.truncate(1022 * 128);
    type("TxtBlockNo", "1020");
    click("cmdRead");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "The logger page at block 1022 was not answered: the read stopped there.");
    // The page at 1020 was still there to be read, so the empty cell shows that a partial read is
    // not put into the grid.
    EXPECT_EQ(cell(0, 0), "");
}

TEST_F(RaportROMWindow, SendCpaSendsTheValueInThreeBytesAndShowsTheAnswer) {
    open();
    type("Text6", "70000");
    click("Command1");
    ASSERT_EQ(framesOf(4).size(), 1);
    // The value goes out low byte first: 70000 = 112 + 17 * 256 + 1 * 65536. Text2 and Text4 show
    // the first and third of these bytes, Text1 the whole number.
    EXPECT_EQ(framesOf(4)[0], bytes({4, 0, 112, 17, 1, 0, 0, 0}));
    EXPECT_EQ(control<QLineEdit>("Text1")->text(), "70000");
    EXPECT_EQ(control<QLineEdit>("Text2")->text(), "112");
    EXPECT_EQ(control<QLineEdit>("Text4")->text(), "1");
    bus.faults().silent = true;
    click("Command1");
    for (const char* box : {"Text1", "Text2", "Text3", "Text4", "Text5"})
        EXPECT_EQ(control<QLineEdit>(box)->text(), "---") << box;
}

TEST_F(RaportROMWindow, CellsAreEditedInTheGridOnlyAndCopiedRowByRow) {
    open();
    type("TxtBlockNo", "10");
    click("cmdRead");
    bus.clearReceived();
    // The editor opens over the chosen cell with its text; Enter puts the text back.
    grid()->setCurrentCell(2, 1);
    auto* editor = control<QLineEdit>("txtEdit");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), cell(2, 1));
    editor->setText("FF");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(cell(2, 1), "FF");
    EXPECT_TRUE(frames().isEmpty());

    // A block chosen from its lower right corner.
    grid()->setCurrentCell(2, 1);
    // The current cell (2, 1) is the lower right corner of the selection, so copying must start
    // from the selection's top left and not from the current cell.
    grid()->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
    click("Command4");
    // A tab follows each cell, the last of a row included, and each row ends in CR LF. The copied
    // FF is the edited text, not what was read.
    const QString expected = cell(1, 0) + "\t" + cell(1, 1) + "\t\r\n" + cell(2, 0) + "\tFF\t\r\n";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

} // namespace
