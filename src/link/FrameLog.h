#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

// The frame log: every request and answer of the command layer, newest line first.
// It records only while switched on (while its window is open).
class FrameLog : public QObject {
    Q_OBJECT
public:
    static constexpr int KeptLines = 1000;

    explicit FrameLog(QObject* parent = nullptr);

    bool isOn() const { return on_; }
    // Switching on starts an empty log and counts quiet ticks from zero.
    void setOn(bool on);
    const QString& text() const { return text_; }
    void clear();
    QString marker() const { return marker_; }
    int ticksSinceAnswer() const { return ticksSinceAnswer_; }
    // One 100 ms tick of quiet; the window's timer drives it, tests call it directly.
    void tick();

    void logRequest(const QByteArray& frame);
    void logSerialAnswer(const QByteArray& answerBytes);
    void logTcpAnswer(int expected, const QByteArray& answerBytes);
    void logRetry(int tryNumber);
    void logTcpArrival(const QByteArray& received);

    // "0A 1B " for each byte: two upper-case hex digits and a blank.
    static QString hexBytes(const QByteArray& bytes);

signals:
    void changed();

private:
    void insertTop(const QString& line);

    bool on_ = false;
    QString marker_ = QStringLiteral(" ");
    int ticksSinceAnswer_ = 0;
    QString text_;
    QTimer ticker_;
};

FrameLog& frameLog();
