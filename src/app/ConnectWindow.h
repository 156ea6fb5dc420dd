#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

// A first window: connects to the analyser and shows whether it answered.
class ConnectWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ConnectWindow(QWidget* parent = nullptr);
    void connectToAnalyser();

private:
    QLabel* port_;
    QLabel* status_;
    QPushButton* refresh_;
};
