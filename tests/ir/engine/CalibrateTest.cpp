/*
 * Runs the whole calibration on example data against a simulated module and checks its result,
 * boxes, hooks, frames and cells. The workflow checks the grid, writes X20, examines order and
 * coverage, fits the characteristic and shows it, then asks before writing the points, date,
 * record file and 256 entries; a second question precedes the factory copy. Each test breaks one
 * stage and checks that nothing after it was sent. SetUp must run before a test alters the grid or
 * injects a fault, since it resets both.
 */
#include "ir/engine/IrDeviceFixture.h"

#include "core/CoreState.h"
#include "ir/engine/IrCalibrate.h"
#include "ir/engine/IrFileNames.h"

#include <QFile>

namespace {

using ir::CalibrateResult;
using ir::IrGrid;
using Reply = Prompter::Reply;

// CALIBRATE on the example data against the simulated module, whose X20 and both
// characteristics start cleared so that what the calibration writes shows.
class Calibrate : public IrDeviceFixture {
protected:
    // The table tests also call this between cases, so it must bear repeated calls and clear the
    // counters and selection itself. Folder entries may be directories, because one case creates
    // one in place of the record file, and QFile::remove does not delete those.
    void SetUp() override {
        IrDeviceFixture::SetUp();
        sim::SimModule& module = bus.module(1);
        module.setCell(61, {0, 0, 0, 0});
        for (int entry = 0; entry < 512; ++entry)
            module.setCell(std::uint16_t(512 + entry), {0, 0, 0, 0});
        chartsShown = 0;
        curveRefreshes = 0;
        selected.reset();
        // The table tests run several cases in one folder: each starts with it empty.
        for (const QFileInfo& entry :
             QDir(folder.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
        hooks.showChart = [this] { ++chartsShown; };
        hooks.curvesChanged = [this] { ++curveRefreshes; };
        hooks.selectCell = [this](const ir::GridCell& cell) { selected = cell; };
        grid = exampleGrid();
    }

    CalibrateResult run() { return ir::Calibrate(device, grid, hooks); }

    // A store count of exactly 1 means that X20 was stored and no later step stored anything more.
    bool x20Stored() { return cellValue(61) == 127155 && bus.module(1).storeCount == 1; }

    IrGrid grid;
    ir::CalibrateHooks hooks;
    int chartsShown = 0;
    int curveRefreshes = 0; // the window's open charts refilled
    std::optional<ir::GridCell> selected;
};

TEST_F(Calibrate, TheExampleDataEndUpInTheModuleAndItsFactoryCopy) {
    EXPECT_EQ(run(), CalibrateResult::FactoryWritten);
    EXPECT_EQ(boxTexts(), (QStringList{"TxtMsg_039", "TxtMsg_040\n\nTxtMsg_041", "TxtMsg_042"}));
    for (const auto& box : prompts.shown)
        EXPECT_EQ(box.title, "TxtMsg_025");
    EXPECT_EQ(chartsShown, 1);
    EXPECT_EQ(curveRefreshes, 2); // after the fit, and after the writes

    const QList<QByteArray> sent = frames();
    // In order: X20, zeroing, user points, date, user entries, factory points, factory entries.
    // Each of the 256 entries takes two frames, hence 512. The indexes below follow from these
    // sums: the date is at 4 + 2 + 33 = 39 and the factory points start at 40 + 512 = 552.
    ASSERT_EQ(sent.size(), 4 + 2 + 33 + 1 + 512 + 33 + 512);
    EXPECT_EQ(sent[0], bytes({18, 1, 61, 0, 0, 0xB3, 0xF0, 0})); // X20 first, from row 1's Ch2
    EXPECT_EQ(sent[4], bytes({20, 1, 0, 0, 0, 0, 0, 0}));        // then the zeroing removed and stored
    EXPECT_EQ(sent[6], cellWrite(20, {0, 0, 0x80, 0}));          // the points
    // The date travels as a count of days from 30 December 1899, low byte first; day 45000 would
    // be 200, 175, since 175 * 256 + 200 = 45000.
    const int today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_EQ(sent[39], cellWrite(1, {today % 256, today / 256, 0, 0}));
    EXPECT_EQ(sent[40], cellWrite(768, {0xB3, 0xF0, 0x81, 0}));
    EXPECT_EQ(sent[552], cellWrite(100, {0, 0, 0x80, 0}));
    EXPECT_EQ(sent[585], cellWrite(512, {0xB3, 0xF0, 0x81, 0}));

    // The fit lies in cells 768..1023 and 512..767.
    const IrState& s = irState();
    for (int entry = 0; entry < 256; ++entry) {
        EXPECT_EQ(cellValue(768 + entry), s.IrCharacteristic[entry][ir::EntryCalculated]) << entry;
        EXPECT_EQ(cellValue(512 + entry), s.IrCharacteristic[entry][ir::EntryCalculated]) << entry;
    }
    // The loop compares the module with the program's own state, so a wrong fit would pass it.
    // These fixed numbers pin the fit itself.
    EXPECT_EQ(cellValue(768 + 12), 261973);
    EXPECT_EQ(s.IrCharacteristic[255][ir::EntryActive], 860733);
    EXPECT_EQ(cellValue(61), 127155);
    EXPECT_EQ(s.IrApproximationType, 1);
    EXPECT_TRUE(QFile::exists(ir::CalibrationRecordName(grid.serial)));
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(Calibrate, AGridThatFailsItsChecksWritesNothingNotEvenX20) {
    // Row 1 is checked even when unticked, because X20 is taken from its Ch2.
    grid.row(1).ticked = false;
    grid.row(1).ch2 = "------";
    EXPECT_EQ(run(), CalibrateResult::GridRefused);
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(boxTexts(), QStringList{"TxtMsg_031"});
    EXPECT_EQ(selected, (ir::GridCell{1, ir::GridField::Ch2}));
}

TEST_F(Calibrate, AnX20ThatIsNotTakenEndsTheWorkflow) {
    irModule->otherReadBack = {1, 61, 61};
    EXPECT_EQ(run(), CalibrateResult::X20NotWritten);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "TxtMsg_034");
    EXPECT_EQ(prompts.shown[0].title, "");
    // Four frames are also what a successful X20 takes, so nothing was sent after it.
    EXPECT_EQ(frames().size(), 4);
}

TEST_F(Calibrate, ARefusalAfterX20LeavesOnlyX20Stored) {
    struct Case {
        const char* name;
        std::function<void(IrGrid&)> change;
        QList<Reply> replies;
        CalibrateResult result;
        QStringList boxes;
        int charts;
    };
    // The cases follow the order of the stages. Swapping whole rows brings up the sort question,
    // while lowering only Ch1 in a row ends the run without asking. The chart count is 1 once the
    // fit has run, even if it is then rejected.
    const std::vector<Case> cases = {
        {"sorting declined",
         [](IrGrid& g) { std::swap(g.row(2), g.row(5)); },
         {Reply::No},
         CalibrateResult::SortDeclined,
         {"TxtIrCal_001\nTxtIrCal_002"},
         0},
        {"Ch1 falls",
         [](IrGrid& g) { g.row(4).ch1 = "300000"; },
         {},
         CalibrateResult::SignalsNotRising,
         {"TxtMsg_038"},
         0},
        {"coverage declined",
         [](IrGrid& g) { g.row(9).ticked = g.row(10).ticked = g.row(11).ticked = false; },
         {Reply::Cancel},
         CalibrateResult::CoverageDeclined,
         {"TxtMsg_035\nTxtMsg_036\n\nTxtMsg_037"},
         0},
        {"the fit falls",
         [](IrGrid& g) { g.row(11).ch2 = "1000000"; },
         {},
         CalibrateResult::FitFailed,
         {"TxtMsg_044\n\nTxtMsg_045"},
         1},
        {"writing declined", [](IrGrid&) {}, {Reply::No}, CalibrateResult::WriteDeclined, {"TxtMsg_039"}, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change(grid);
        prompts.replies = c.replies;
        EXPECT_EQ(run(), c.result) << c.name;
        EXPECT_EQ(boxTexts(), c.boxes) << c.name;
        EXPECT_EQ(chartsShown, c.charts) << c.name;
        EXPECT_EQ(curveRefreshes, c.charts) << c.name; // the charts show the fit whenever it ran
        EXPECT_TRUE(x20Stored()) << c.name;
        // Cell writes start with 19 and the zeroing removal with 20, whereas X20 goes out with 18,
        // so both lists stay empty until writing is agreed.
        EXPECT_TRUE(framesOf(19).isEmpty()) << c.name;
        EXPECT_TRUE(framesOf(20).isEmpty()) << c.name;
        TearDown();
        prompts.shown.clear();
    }
}

TEST_F(Calibrate, FallingCh1SelectsItsBox) {
    grid.row(4).ch1 = "300000";
    run();
    EXPECT_EQ(selected, (ir::GridCell{4, ir::GridField::Ch1}));
}

TEST_F(Calibrate, AWriteThatFailsEndsWithTxtMsg043) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        QStringList boxesBefore; // shown between the write question and TxtMsg_043
        int entryWrites;
    };
    // An empty scripted reply stands for silence, and nullopt leaves the frame to the simulated
    // module. The date script matches the low cell byte 1, which entries 513 and 769 share, but
    // the date comes before them. With every entry read back wrongly, the run stops at the 21st
    // entry write.
    const std::vector<Case> cases = {
        {"zeroing removal unanswered",
         [this] {
             bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
                 return f.at(0) == 20 ? std::optional(QByteArray()) : std::nullopt;
             };
         },
         {},
         0},
        {"a point refused", [this] { irModule->refuseWrites = true; }, {}, 0},
        {"the date unanswered",
         [this] {
             bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
                 return f.at(0) == 19 && f.at(2) == 1 ? std::optional(QByteArray()) : std::nullopt;
             };
         },
         {},
         0},
        {"the record cannot be created",
         [this] { QDir(folder.path()).mkdir(ir::CalibrationRecordName(grid.serial)); },
         {"Error: OdeslijTabeleKalibracyjna"},
         0},
        {"every entry read back otherwise",
         [this] {
             irModule->otherReadBack = {-1, 768, 1023};
         },
         {"21 TxtSIR_030"},
         21},
    };
    for (const Case& c : cases) {
        SetUp();
        // The fault must follow SetUp, which would empty the folder and so remove the directory
        // that blocks the record file.
        c.fault();
        EXPECT_EQ(run(), CalibrateResult::NotWritten) << c.name;
        QStringList boxes = boxTexts();
        // Taking the first and last box needs two of them, so a shorter list ends the test here.
        ASSERT_GE(boxes.size(), 2) << c.name;
        EXPECT_EQ(boxes.takeFirst(), "TxtMsg_039") << c.name;
        EXPECT_EQ(boxes.takeLast(), "TxtMsg_043") << c.name;
        for (QString& box : boxes)
            box = box.section(u'\n', 0, 0);
        EXPECT_EQ(boxes, c.boxesBefore) << c.name;
        EXPECT_EQ(prompts.shown.last().title, "TxtMsg_025");
        int entryWrites = 0;
        // Byte 3 is the high byte of the cell number: 2 for cells from 512 and 3 from 768, but 0
        // for the points and the date. The cast keeps a byte above 127 from turning negative.
        for (const QByteArray& f : framesOf(19))
            entryWrites += std::uint8_t(f.at(3)) >= 2 ? 1 : 0; // cells 512 and above
        EXPECT_EQ(entryWrites, c.entryWrites) << c.name;
        EXPECT_FALSE(coreState().Busy);
        TearDown();
        prompts.shown.clear();
        // The script is cleared by hand so that its silence does not reach the next case.
        bus.script = nullptr;
    }
}

TEST_F(Calibrate, AFailedFactoryCopyShowsTheFitFailureBoxNotSuccess) {
    // Only cells 512 to 767 read back wrongly, so the user calibration succeeds first and the
    // factory copy then stops at its 21st entry.
    irModule->otherReadBack = {-1, 512, 767};
    EXPECT_EQ(run(), CalibrateResult::FactoryNotWritten);
    EXPECT_EQ(boxTexts(), (QStringList{"TxtMsg_039", "TxtMsg_040\n\nTxtMsg_041", "21 TxtSIR_030",
                                       "TxtMsg_044\n\nTxtMsg_045"}));
    EXPECT_EQ(cellValue(768 + 255), 860733); // the user calibration stands
}

TEST_F(Calibrate, NoFactoryCopyWithoutAsking) {
    prompts.replies = {Reply::Yes, Reply::No};
    EXPECT_EQ(run(), CalibrateResult::Written);
    EXPECT_EQ(boxTexts(), (QStringList{"TxtMsg_039", "TxtMsg_040\n\nTxtMsg_041"}));
    // Four zero bytes are what SetUp left. A written value of 0 would have 0x80 as its third byte,
    // so this shows the cell was not touched.
    EXPECT_EQ(bus.module(1).cell(512 + 255), (sim::Cell{0, 0, 0, 0}));
}

} // namespace
