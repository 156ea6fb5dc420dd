/*
 * Draws three calibration curves and their points from the state irState() returns, without
 * talking to the module itself. The constructor builds axes, series and boxes once; after that
 * WypelnijWykres refills them whenever a box is toggled or RefreshLoadedCharts is called. A fill
 * scales the vertical axis to the visible values and then spaces its numbers, which is done again
 * when the plot area changes. The position k ties a curve's style, source columns, line and points
 * together, so the arrays must keep one order. The static openers bring a loaded chart forward
 * instead of making a second.
 */
#include "ir/common/frmRaport.h"

#include "core/AboutLayout.h"
#include "core/AppState.h"
#include "core/Fonts.h"
#include "ir/engine/ChartMarkers.h"
#include "ir/engine/ChartScale.h"
#include "ir/engine/IrState.h"
#include "link/WindowSession.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

using AboutLayout::Caption;

// One of the three curves: its line, its points and what the chart shows of it.
struct CurveStyle {
    // Object name by which ApplyLanguage finds the group box again.
    const char* frameName;
    const char* frameKey;
    // Title the frame starts with; ApplyLanguage hands it to Caption along with frameKey.
    const char* frameDesign;
    int lineBox;  // Check1 index of the line
    int pointBox; // of the points
    QColor lineColour;
    int lineWidth;
    QColor pointColour;
    ir::MarkerShape marker;
};

// Active, calculated and factory curve; the calculated one is drawn twice as wide.
const std::array<CurveStyle, 3>& styles() {
    // The box numbers do not follow the curve order: lines are 1, 2 and 5, points 3, 4 and 6.
    // Together they must cover 1 to 6 once each, or a slot of boxes_ stays null.
    static const std::array<CurveStyle, 3> s{{
        {"Frame1", "frmRap_004", "From EEPROM - active curve", 1, 3, QColor(255, 0, 0), 2, QColor(192, 0, 0),
         ir::MarkerShape::Cross},
        {"Frame2", "frmRap_006", "Currently calculated curve", 2, 4, QColor(0, 0, 255), 4, QColor(0, 0, 192),
         ir::MarkerShape::Plus},
        {"Frame3", "frmRap_005", "From EEPROM - factory curve", 5, 6, QColor(0, 128, 0), 2, QColor(0, 64, 0),
         ir::MarkerShape::DownTriangle},
    }};
    return s;
}

// IrCharacteristic column and the IrCalPoints columns and IrCalPointActive flag of each curve.
struct CurveSource {
    // Second index into IrCharacteristic, whose first index is the step along the concentration
    // axis.
    int entryColumn;
    int pointConcentration;
    int pointSignal;
    // A row whose flag is zero is left out of the chart, even with both values present.
    int pointFlag;
};
// Same order as styles(): WypelnijWykres reads both with one index, so swapping rows here alone
// would draw a curve in another's colours.
constexpr std::array<CurveSource, 3> sources{{
    {ir::EntryActive, ir::UserConcentration, ir::UserCh1, ir::UserPointActive},
    {ir::EntryCalculated, ir::PointConcentration, ir::PointCh1, ir::PointTicked},
    {ir::EntryFactory, ir::FactoryConcentration, ir::FactoryCh1, ir::FactoryPointActive},
}};

// The frame has no parent yet; the grid it is added to gives it one. Without autoFillBackground
// the Window colour set below would not be painted.
QFrame* swatch(int box, const QColor& colour) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("Shape1_%1").arg(box));
    frame->setFixedSize(14, 14);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
    return frame;
}

// Turns divisions into Qt's tick counts. Major ticks include both ends, so 10 divisions need 11
// ticks; minor ticks lie between major ones, so 5 subdivisions need 4.
void applyScale(QValueAxis* axis, const ir::AxisScale& scale) {
    axis->setRange(scale.minimum, scale.maximum);
    axis->setTickCount(scale.majorDivisions + 1);
    axis->setMinorTickCount(scale.minorDivisions - 1);
}

} // namespace

frmRaport::frmRaport(QWidget* parent)
    : QDialog(parent), chart_(new QChart), axisX_(new QValueAxis(this)), axisY_(new QValueAxis(this)),
      axisYNumbers_(new QValueAxis(this)), lblDate_(new QLabel) {
    setObjectName(QStringLiteral("frmRaport"));
    chart_->legend()->hide();
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    axisX_->setLabelFormat(QStringLiteral("%.0f"));
    // A large signal range has more divisions than the chart's height holds numbers: the numbers
    // stand on a second axis of the same range, every first, second, fifth... division.
    axisY_->setLabelsVisible(false);
    chart_->addAxis(axisYNumbers_, Qt::AlignLeft);
    axisYNumbers_->setLabelFormat(QStringLiteral("%.0f"));
    axisYNumbers_->setTitleText(QStringLiteral("[uVolts]"));
    axisYNumbers_->setGridLineVisible(false);
    axisYNumbers_->setMinorGridLineVisible(false);
    // Dynamic ticks follow an anchor and an interval instead of a count, which lets
    // numberVerticalAxis skip divisions.
    axisYNumbers_->setTickType(QValueAxis::TicksDynamic);
    // The room for numbers depends on the plot's height, so a resized window has to be numbered
    // anew.
    connect(chart_, &QChart::plotAreaChanged, this, &frmRaport::numberVerticalAxis);

    auto* side = new QVBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Calibration curve"));
    heading->setObjectName(QStringLiteral("Label16"));
    side->addWidget(heading);
    for (std::size_t k = 0; k < styles().size(); ++k) {
        const CurveStyle& style = styles()[k];
        auto* line = new QLineSeries(this);
        line->setObjectName(QStringLiteral("curve%1").arg(k + 1));
        line->setPen(QPen(style.lineColour, style.lineWidth));
        auto* points = new QScatterSeries(this);
        points->setObjectName(QStringLiteral("points%1").arg(k + 1));
        points->setColor(style.pointColour);
        points->setBorderColor(style.pointColour);
        points->setMarkerSize(ir::MarkerPixels);
        points->setLightMarker(ir::MarkerImage(style.marker, style.pointColour));
        curves_[k] = line;
        points_[k] = points;
        for (QXYSeries* series : {static_cast<QXYSeries*>(line), static_cast<QXYSeries*>(points)}) {
            // A series must be in the chart before an axis can be attached to it. Both vertical
            // axes are attached, and they must carry the same range for the numbers to match the
            // grid lines.
            chart_->addSeries(series);
            series->attachAxis(axisX_);
            series->attachAxis(axisY_);
            series->attachAxis(axisYNumbers_);
        }

        auto* frame = new QGroupBox(QString::fromLatin1(style.frameDesign));
        frame->setObjectName(QString::fromLatin1(style.frameName));
        auto* grid = new QGridLayout(frame);
        int row = 0;
        for (const auto& [box, colour, design] :
             {std::tuple(style.lineBox, style.lineColour, "Line"),
              std::tuple(style.pointBox, style.pointColour, "Calibration points")}) {
            auto* check = new QCheckBox(QString::fromLatin1(design));
            check->setObjectName(QStringLiteral("Check1_%1").arg(box));
            // Ticked before the connection is made: a toggle now would run WypelnijWykres while
            // later entries of boxes_, curves_ and points_ are still null.
            check->setChecked(true);
            connect(check, &QCheckBox::toggled, this, &frmRaport::WypelnijWykres);
            boxes_[std::size_t(box - 1)] = check;
            grid->addWidget(swatch(box, colour), row, 0);
            grid->addWidget(check, row, 1);
            ++row;
        }
        side->addWidget(frame);
    }
    lblDate_->setObjectName(QStringLiteral("lblDate"));
    side->addWidget(lblDate_);
    side->addStretch();
    auto* close = new QPushButton(QStringLiteral("Zamknij"));
    close->setObjectName(QStringLiteral("Command2"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    side->addWidget(close);

    auto* view = new QChartView(chart_);
    view->setObjectName(QStringLiteral("Chart1"));
    view->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(view, 1);
    layout->addLayout(side);
    setWindowTitle(QStringLiteral("Parametry krzywej kalibracyjnej sensora VelIR"));
    resize(960, 600);

    // Has to come after the layouts are joined to the dialog. Only then are the heading, frames
    // and button its children, and ApplyLanguage uses what findChild returns without a null check.
    ApplyLanguage();
    const QDate date = irState().IrCalibrationDate;
    lblDate_->setText(date.isValid() ? QLocale().toString(date, QStringLiteral("dd MMMM yyyy")) : QString());
    // Ticking the boxes above triggered no fill, so the first one is made here.
    WypelnijWykres();
}

// Indexes count from 1. With 0 or 7, at() throws std::out_of_range instead of reading past the
// array.
QCheckBox* frmRaport::Check1(int index) const {
    return boxes_.at(std::size_t(index - 1));
}

// Finds the widgets by object name, so a name changed in the constructor must be changed here or
// in styles() too.
void frmRaport::ApplyLanguage() {
    modMain::UseProgramTextFont(*this);
    setWindowTitle(Caption(QStringLiteral("frmRap_001"), windowTitle()));
    auto* heading = findChild<QLabel*>(QStringLiteral("Label16"));
    heading->setText(Caption(QStringLiteral("frmRap_002"), heading->text()));
    for (const CurveStyle& style : styles()) {
        auto* frame = findChild<QGroupBox*>(QString::fromLatin1(style.frameName));
        frame->setTitle(Caption(QString::fromLatin1(style.frameKey), frame->title()));
        Check1(style.lineBox)->setText(Caption(QStringLiteral("frmRap_007"), Check1(style.lineBox)->text()));
        Check1(style.pointBox)
            ->setText(Caption(QStringLiteral("frmRap_008"), Check1(style.pointBox)->text()));
    }
    auto* close = findChild<QPushButton*>(QStringLiteral("Command2"));
    close->setText(Caption(QStringLiteral("Txt_Close"), close->text()));
    axisX_->setTitleText(u'[' + modMain::DictText(QStringLiteral("frmRap_009")) + QStringLiteral("[ppm]"));
}

void frmRaport::WypelnijWykres() {
    IrState& s = irState();
    // Signals of the ticked lines and points only; the vertical scale is fitted to these, so
    // hiding a curve can enlarge the rest.
    std::vector<double> shown;
    // Writes the concentration column of the shared state too: with a step of 500 ppm, entry 3
    // becomes 1500.
    for (int i = 0; i < ir::CharacteristicEntries; ++i)
        s.IrCharacteristic[i][ir::EntryConcentration] = i * s.IrDeltaPpm;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const CurveSource& source = sources[k];
        const bool lineShown = Check1(styles()[k].lineBox)->isChecked();
        const bool pointsShown = Check1(styles()[k].pointBox)->isChecked();
        QList<QPointF> line;
        for (int i = 0; i < ir::CharacteristicEntries; ++i) {
            // An entry without a value is skipped rather than drawn as zero, so the line runs
            // straight from its left to its right neighbour.
            const std::int32_t y = s.IrCharacteristic[i][source.entryColumn];
            if (y == ir::NoValue)
                continue;
            line.append(QPointF(double(i) * s.IrDeltaPpm, y));
            if (lineShown)
                shown.push_back(y);
        }
        QList<QPointF> points;
        // Calibration rows count from 1; row 0 is not drawn.
        for (int row = 1; row <= ir::CalRows; ++row) {
            const std::int32_t x = s.IrCalPoints[row][source.pointConcentration];
            const std::int32_t y = s.IrCalPoints[row][source.pointSignal];
            if (!s.IrCalPointActive[row][source.pointFlag] || x == ir::NoValue || y == ir::NoValue)
                continue;
            points.append(QPointF(x, y));
            if (pointsShown)
                shown.push_back(y);
        }
        // Hidden series are refilled as well, and replace drops the old points, so nothing stale
        // remains from an earlier fill.
        curves_[k]->replace(line);
        curves_[k]->setVisible(lineShown);
        points_[k]->replace(points);
        points_[k]->setVisible(pointsShown);
    }
    applyScale(axisX_, ir::HorizontalScale(s.IrDeltaPpm));
    applyScale(axisY_, ir::VerticalScale(shown));
    // Needs the range and tick count that applyScale has just given axisY_.
    numberVerticalAxis();
}

// Copies the range of axisY_ and numbers every nth division. For 0 to 100000 in 10 divisions, with
// every second one numbered, the interval is 100000 / 10 * 2 = 20000, counted from the minimum.
void frmRaport::numberVerticalAxis() {
    const double min = axisY_->min();
    const double max = axisY_->max();
    // At least 1, as both the pixel height and the interval are divided by it.
    const int divisions = std::max(1, axisY_->tickCount() - 1);
    const double divisionPixels = chart_->plotArea().height() / divisions;
    // A number needs its line height and a few pixels of the axis' own padding.
    const double needed = QFontMetricsF(axisYNumbers_->labelsFont()).height() + 6;
    const int every = ir::NumberEveryNthDivision(divisionPixels, needed);
    axisYNumbers_->setRange(min, max);
    axisYNumbers_->setTickAnchor(min);
    axisYNumbers_->setTickInterval((max - min) / divisions * every);
}

frmRaport* frmRaport::Find() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("frmRaport"))
            if (auto* chart = qobject_cast<frmRaport*>(widget))
                return chart;
    return nullptr;
}

void frmRaport::Open(QWidget* owner) {
    OpenOrFocus(owner, {});
}

void frmRaport::OpenFromChartButton(QWidget* owner, const std::function<void()>& readCharacteristics) {
    // The read comes before the search for a loaded chart, so it also happens when that chart only
    // gets the focus. An empty function is skipped, since calling one would throw.
    if (!irState().IrCharacteristicRead && readCharacteristics)
        readCharacteristics();
    OpenOrFocus(owner, [](frmRaport& chart) { chart.Check1(1)->setChecked(true); });
}

void frmRaport::OpenOrFocus(QWidget* owner, const std::function<void(frmRaport&)>& prepare) {
    if (frmRaport* open = Find()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* chart = new frmRaport(owner);
    // Deletion on close keeps Find truthful: a closed but living chart would still be found, and
    // raising it would not show it.
    chart->setAttribute(Qt::WA_DeleteOnClose);
    // Runs before the chart is visible; a chart that was already loaded never gets here, so its
    // boxes stay as the user left them.
    if (prepare)
        prepare(*chart);
    // In mode 1 exec returns after the chart has closed and been deleted, so the pointer must not
    // be used below.
    if (modMain::GetShowMode() == 1)
        chart->exec();
    else
        chart->show();
}

namespace ir {

// Goes by type alone, not by object name, and does nothing when no chart is loaded.
void RefreshLoadedCharts() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* chart = qobject_cast<frmRaport*>(widget))
            chart->WypelnijWykres();
}

} // namespace ir
