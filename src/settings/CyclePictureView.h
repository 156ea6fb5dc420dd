#pragma once

#include "settings/CyclePicture.h"

#include <QColor>
#include <QWidget>

class QFrame;
class QLabel;

// The 25-hour cycle picture: the hour axis above, the bars of each cycle, their numbers below
// and the time cursor with its clock box, painted from a PictureModel in twips (15 a pixel).
class CyclePictureView : public QWidget {
    Q_OBJECT
public:
    explicit CyclePictureView(QWidget* parent = nullptr);

    static const QColor WarmingColour, PurgeColour, MeasurementColour, AuxiliaryColour, StandbyColour;
    // The clock box's colour for a phase: warming, purge, measurement, else standby.
    static QColor PhaseColour(int phase);

    // The bars' area, in twips: where x = 0 lies, its width and height.
    int pictureLeftTwips() const;
    int pictureWidthTwips() const;
    int pictureHeightTwips() const;

    void setModel(const modSettings::PictureModel& model);
    const modSettings::PictureModel& model() const { return model_; }

    // A negative time hides the cursor.
    void ShowTimeCursor(qint64 seconds, int phase);
    void setClockText(const QString& text);

    QSize sizeHint() const override;

signals:
    // The picture's scale follows its width: the owner redraws.
    void resized();

public:
    QFrame* picCycleTime1 = nullptr;
    QFrame* picCycleTime2 = nullptr;
    QLabel* lblCycleTime3 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCursor();

    modSettings::PictureModel model_;
    qint64 cursorSeconds_ = -1;
};
