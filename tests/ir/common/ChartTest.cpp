/*
 * Checks the curve chart window and the scale arithmetic behind it. The first three tests call the
 * scale functions with tables of inputs and need no window. The others share a fixture that fills
 * the global IR state, builds a frmRaport over it and compares its series, axes, captions and
 * check boxes with that state. A test that changes the state calls WypelnijWykres or
 * RefreshLoadedCharts before it reads the chart again. Because the state is global, the fixture
 * resets it after each test.
 */
#include "ir/common/frmRaport.h"
#include "ir/engine/ChartScale.h"
#include "ir/engine/IrFit.h"
#include "ir/engine/IrTestSupport.h"
#include "link/FrameLog.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QTimer>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using ir::AxisScale;

TEST(ChartScale, HorizontalAxisRunsOver250Steps) {
    // An AxisScale reads as minimum, maximum, major divisions and minor divisions in each major.
    // Step 40 gives 250 * 40 = 10000; step 0 still gives 250, so the axis keeps a width.
    EXPECT_EQ(ir::HorizontalScale(40), (AxisScale{0, 10000, 5, 5}));
    EXPECT_EQ(ir::HorizontalScale(0), (AxisScale{0, 250, 5, 5}));
}

TEST(ChartScale, VerticalAxisFromTheShownSignals) {
    struct Case {
        const char* name;
        std::vector<double> values;
        AxisScale expected;
    };
    // Each expected axis has majors of 50000. A maximum that is itself a whole 100000 moves up one
    // more, 600000 to 700000, while 599999 stops at 600000. The minor count falls as the majors
    // grow: 10 at 4 majors, 5 at 6 and 10, 2 at 12, 14 and 22.
    const std::vector<Case> cases = {
        {"nothing shown", {}, {0, 1100000, 22, 2}},
        {"100000 .. 600000, the minimum stays at its start", {100000, 350000, 600000}, {0, 700000, 14, 2}},
        {"599999", {100000, 599999}, {0, 600000, 12, 2}},
        {"below 20000", {15000, 120000}, {0, 200000, 4, 10}},
        {"a negative minimum goes down to whole 100000s", {-150000, 250000}, {-200000, 300000, 10, 5}},
        {"six majors", {30000, 250000}, {0, 300000, 6, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ir::VerticalScale(c.values), c.expected) << c.name;
}

TEST(ChartScale, NumbersStandOnTheFirstDivisionStepWithRoomToReadThem) {
    struct Case {
        double divisionPixels;
        double numberPixels;
        int every;
    };
    // At 5 px a division, two divisions give 10 px and five give 25, so 5 is the first step that
    // holds 20 px. At 3.9 px five give only 19.5, so the answer is 10. At 0.1 px even 100
    // divisions give just 10 px, yet 100 is returned.
    const Case cases[] = {
        {30, 20, 1},   {20, 20, 1}, // room enough on every division, to the pixel
        {10, 20, 2},   {19.9, 20, 2},  {5, 20, 5},
        {3.9, 20, 10}, {0.1, 20, 100}, // the largest step even when it is still too tight
    };
    for (const Case& c : cases)
        EXPECT_EQ(ir::NumberEveryNthDivision(c.divisionPixels, c.numberPixels), c.every)
            << c.divisionPixels << " px for " << c.numberPixels << " px";
}

// The chart over the example calibration: the fit, the active curve and points as read (the
// example data too) and a factory curve with a dip below 0 at entry 3.
class Chart : public ::testing::Test {
protected:
    void SetUp() override {
        frameLog().setOn(true); // charts open modeless, as beside the frame log
        LoadEnglishTexts();
        exampleState();
        IrState& s = irState();
        ir::IrGrid grid = exampleGrid();
        ir::UstalTabKal(grid, s);
        // The fit has to run before the loop below, which copies its calculated column into the
        // active and factory ones. If it fails, the fatal check ends SetUp and googletest skips
        // the test body.
        ASSERT_TRUE(ir::ObliczAproksymacje(s, 1, 5, 1607000));
        for (int i = 0; i < 256; ++i) {
            s.IrCharacteristic[i][ir::EntryActive] = s.IrCharacteristic[i][ir::EntryCalculated];
            s.IrCharacteristic[i][ir::EntryFactory] = s.IrCharacteristic[i][ir::EntryCalculated] + 1000;
        }
        s.IrCharacteristic[3][ir::EntryFactory] = -50000;
        s.IrCharacteristic[7][ir::EntryActive] = ir::NoValue; // its read went unanswered
        for (int row = 1; row <= 11; ++row) {
            s.IrCalPoints[row][ir::UserConcentration] = s.IrCalPoints[row][ir::PointConcentration];
            s.IrCalPoints[row][ir::UserCh1] = s.IrCalPoints[row][ir::PointCh1];
            s.IrCalPointActive[row][ir::UserPointActive] = row % 2 == 1;
        }
        s.IrCalibrationDate = QDate(2024, 3, 15);
        // Built last, since the tests read its series without filling them first.
        chart = std::make_unique<frmRaport>();
    }
    void TearDown() override {
        chart.reset();
        // Windows opened through frmRaport's static functions are not held by the fixture, so they
        // are found by object name, and they go before the state they show is reset.
        // topLevelWidgets() returns a list of its own, so deleting does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmRaport")
                delete w;
        frameLog().setOn(false);
        resetIrState();
        appState().TextDictionary.clear();
    }

    // Gives null both when no series has the name and when the one found is of another type.
    template <typename T> T* series(const char* name) const {
        for (QAbstractSeries* s : chart->chart()->series())
            if (s->objectName() == QLatin1String(name))
                return qobject_cast<T*>(s);
        return nullptr;
    }
    QValueAxis* axis(Qt::Orientation o) const {
        return qobject_cast<QValueAxis*>(chart->chart()->axes(o).first());
    }

    std::unique_ptr<frmRaport> chart;
};

TEST_F(Chart, ThreeCurvesAndTheirPointsFromTheState) {
    const auto* active = series<QLineSeries>("curve1");
    const auto* calculated = series<QLineSeries>("curve2");
    const auto* factory = series<QLineSeries>("curve3");
    ASSERT_TRUE(active && calculated && factory);
    EXPECT_EQ(active->count(), 255); // the unanswered entry is left out
    EXPECT_EQ(calculated->count(), 256);
    // Entry 250 lies at 250 * 40 = 10000 ppm, the right end of the axis; the entries after it stay
    // in the series, up to 255 * 40 = 10200.
    EXPECT_EQ(calculated->at(250), QPointF(10000, 855543));
    EXPECT_EQ(active->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(calculated->pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(factory->pen().color(), QColor(0, 128, 0));
    EXPECT_EQ(calculated->pen().widthF(), 2 * active->pen().widthF());

    const auto* activePoints = series<QScatterSeries>("points1");
    const auto* calculatedPoints = series<QScatterSeries>("points2");
    const auto* factoryPoints = series<QScatterSeries>("points3");
    ASSERT_TRUE(activePoints && calculatedPoints && factoryPoints);
    EXPECT_EQ(activePoints->count(), 6); // rows 1, 3, .. 11, packed
    // Inactive rows leave no gap: index 0 is row 1 and index 1 is row 3.
    EXPECT_EQ(activePoints->at(1), QPointF(2000, 452641));
    EXPECT_EQ(calculatedPoints->count(), 11);
    EXPECT_EQ(factoryPoints->count(), 0);
    for (const QScatterSeries* points : {activePoints, calculatedPoints, factoryPoints})
        EXPECT_FALSE(points->lightMarker().isNull());
    EXPECT_EQ(activePoints->color(), QColor(192, 0, 0));
    EXPECT_EQ(factoryPoints->color(), QColor(0, 64, 0));
    EXPECT_EQ(irState().IrCharacteristic[255][ir::EntryConcentration], 10200);
}

TEST_F(Chart, AxesFollowTheStepAndTheShownSeries) {
    EXPECT_EQ(axis(Qt::Horizontal)->max(), 10000);
    // Ticks count both ends, so 5 majors make 6 ticks; minor ticks count only the marks between,
    // so 5 minor divisions make 4.
    EXPECT_EQ(axis(Qt::Horizontal)->tickCount(), 6);
    EXPECT_EQ(axis(Qt::Horizontal)->minorTickCount(), 4);
    EXPECT_EQ(axis(Qt::Vertical)->min(), -100000); // the factory curve's dip
    EXPECT_EQ(axis(Qt::Vertical)->max(), 900000);

    chart->Check1(5)->click(); // the factory line hidden: its dip no longer counts
    EXPECT_FALSE(series<QLineSeries>("curve3")->isVisible());
    EXPECT_EQ(axis(Qt::Vertical)->min(), 0);

    // With no series visible the vertical axis falls back to the one for an empty list: 0 to
    // 1100000 in 22 majors, hence 23 ticks.
    for (int box = 1; box <= 6; ++box)
        chart->Check1(box)->setChecked(false);
    EXPECT_EQ(axis(Qt::Vertical)->max(), 1100000);
    EXPECT_EQ(axis(Qt::Vertical)->tickCount(), 23);

    irState().IrDeltaPpm = 0;
    chart->WypelnijWykres();
    EXPECT_EQ(axis(Qt::Horizontal)->max(), 250);
}

// The signal scale keeps its divisions; its numbers stand on divisions, every one where the
// chart's height holds them, else every second, fifth... so that each reads whole. A newer IR
// module's curve reaches 2.7 million uV: 54 divisions, more than a line of text each.
TEST_F(Chart, EverySignalNumberStandsOnADivisionWithRoomToReadWhole) {
    chart->show();
    struct Case {
        const char* name;
        std::int32_t highest;
        bool everyDivision;
    };
    const Case cases[] = {
        {"the example curve, 0 .. 900000", 855543, true},
        {"a newer IR module's curve, 0 .. 2700000", 2665375, false},
    };
    for (const Case& c : cases) {
        irState().IrCharacteristic[250][ir::EntryActive] = c.highest;
        chart->WypelnijWykres();
        QApplication::processEvents();
        const QValueAxis* scale = chart->axisY_;
        const QValueAxis* numbers = chart->axisYNumbers_;
        const double division = (scale->max() - scale->min()) / (scale->tickCount() - 1);
        EXPECT_EQ(division, 50000) << c.name;
        EXPECT_FALSE(scale->labelsVisible()) << c.name;
        // The numbers have an axis of their own, so both ranges must agree or a number would name
        // the wrong height on the curve.
        EXPECT_EQ(numbers->min(), scale->min()) << c.name;
        EXPECT_EQ(numbers->max(), scale->max()) << c.name;
        EXPECT_EQ(numbers->tickType(), QValueAxis::TicksDynamic) << c.name;
        EXPECT_EQ(numbers->tickAnchor(), scale->min()) << c.name;
        // The interval is in signal units. Divided by the 50000 of one division it must be whole,
        // for example 100000 / 50000 = 2, or a number would stand between two divisions.
        const double every = numbers->tickInterval() / division;
        EXPECT_EQ(every, std::round(every)) << c.name << ": numbers on divisions";
        EXPECT_EQ(every == 1, c.everyDivision) << c.name << ": every " << every;
        const double pixels =
            chart->chart()->plotArea().height() * numbers->tickInterval() / (scale->max() - scale->min());
        EXPECT_GE(pixels, QFontMetricsF(numbers->labelsFont()).height() + 4) << c.name;
    }
}

TEST_F(Chart, CaptionsComeFromTheDictionary) {
    EXPECT_EQ(chart->windowTitle(), "Calibration curve of the IR sensor");
    EXPECT_EQ(chart->findChild<QGroupBox*>("Frame2")->title(), "Currently calculated curve");
    EXPECT_EQ(chart->Check1(4)->text(), "Calibration points");
    EXPECT_EQ(chart->Check1(5)->text(), "Line");
    EXPECT_EQ(axis(Qt::Horizontal)->titleText(), "[Concentration][ppm]");
    EXPECT_EQ(chart->axisYNumbers_->titleText(), "[uVolts]");
    EXPECT_FALSE(chart->findChild<QLabel*>("lblDate")->text().isEmpty());
    EXPECT_EQ(chart->findChild<QPushButton*>("Command2")->text(), "Close");
}

TEST_F(Chart, TheChartButtonReadsFirstOpensOnceAndThenOnlyFocuses) {
    chart.reset();
    int reads = 0;
    // Only counts its calls and leaves IrCharacteristicRead alone, so the test sets that flag
    // itself before the second press.
    const auto read = [&] { ++reads; };
    frmRaport::OpenFromChartButton(nullptr, read);
    QPointer<frmRaport> first = frmRaport::Find();
    ASSERT_TRUE(first);
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(first->Check1(1)->isChecked());

    irState().IrCharacteristicRead = true;
    first->Check1(3)->setChecked(false);
    frmRaport::OpenFromChartButton(nullptr, read);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(frmRaport::Find(), first.data());
    EXPECT_FALSE(first->Check1(3)->isChecked()); // not refilled, not reset
    int charts = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        charts += w->objectName() == "frmRaport" ? 1 : 0;
    EXPECT_EQ(charts, 1);
}

TEST_F(Chart, AModalChartHoldsItsOpenerUntilItCloses) {
    chart.reset();
    frameLog().setOn(false);
    bool sawChart = false;
    // Open blocks while the modal chart is up, so the closing click is queued beforehand and fires
    // in the chart's event loop. The captured locals are still alive then.
    QTimer::singleShot(0, [&] {
        frmRaport* open = frmRaport::Find();
        sawChart = open && open->isModal();
        if (open)
            open->findChild<QPushButton*>("Command2")->click();
    });
    frmRaport::Open(nullptr);
    EXPECT_TRUE(sawChart);
    // Deferred deletes wait for an event loop; the test body is outside one, so it sends them
    // itself before it looks for the window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmRaport::Find(), nullptr);
}

TEST_F(Chart, LoadedChartsAreRefilledByTheEngines) {
    chart->show();
    irState().IrCharacteristic[250][ir::EntryCalculated] = 123;
    ir::RefreshLoadedCharts();
    EXPECT_EQ(series<QLineSeries>("curve2")->at(250), QPointF(10000, 123));
}

} // namespace
