#pragma once

#include "ir/standalone/HealthPanel.h"

#include <QDialog>
#include <QTimer>

class QPushButton;

// "Sensor Health": the detector health of a stand-alone IR sensor of types 28..30, read from
// status page 1 of the current device every second, the first one second after opening.
class diaSensHealth : public QDialog {
    Q_OBJECT
public:
    explicit diaSensHealth(QWidget* parent = nullptr);

    // One tick: status page 1 read (nothing sent while offline) and its health shown.
    void Timer1_Timer();
    QTimer& timer() { return Timer1; }

private:
    ir::HealthPanel* Frame1 = nullptr;
    QPushButton* OKButton = nullptr;
    QTimer Timer1;
};
