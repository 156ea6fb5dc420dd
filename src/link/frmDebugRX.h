#pragma once

#include <QWidget>

#include <array>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The frame log window: every request and answer of the command layer, newest on top, with
// two copy boxes for snapshots. The log records while this window exists.
class frmDebugRX : public QWidget {
    Q_OBJECT
public:
    // Narrow (live box only) and wide (with the copy boxes) widths, in twips.
    static constexpr int NarrowTwips = 4570;
    static constexpr int WideTwips = 13155;

    explicit frmDebugRX(QWidget* parent = nullptr);
    ~frmDebugRX() override;

    bool isWide() const { return wide_; }
    // Shows in the live box what the log gained since the last batch: new lines at the top,
    // the oldest beyond the log's length cut off at the bottom. A timer calls it a moment
    // after arrivals; tests call it directly.
    void showNewLines();
    static constexpr int BatchMs = 50;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The whole log into the live box, as after opening or clearing.
    void showLog();
    void stopLog();
    void setWide(bool wide);
    // Copies the live box into copy box 1 or 2.
    void snap(int copy);

    std::array<QPlainTextEdit*, 3> boxes_{};
    QPushButton* more_ = nullptr;
    std::array<QGroupBox*, 2> copyFrames_{};
    bool wide_ = false;
    // The log's linesWritten() that the live box shows.
    quint64 shown_ = 0;
    QTimer* batch_ = nullptr;
};
