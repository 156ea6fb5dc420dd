#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

// The frame log: every request and answer of the command layer, newest line first.
// It records only while switched on (while its window is open). It keeps its newest
// KeptLines lines; a writer adds lines at the top and the oldest fall off the bottom, so
// that a stream of arrivals costs a line each, never a copy of the whole log.
class FrameLog : public QObject {
    Q_OBJECT
public:
    static constexpr int KeptLines = 1000;

    explicit FrameLog(QObject* parent = nullptr);

    bool isOn() const { return on_; }
    // Switching on starts an empty log and counts quiet ticks from zero.
    void setOn(bool on);
    // The whole log, newest line first, each line ended by CR LF.
    QString text() const;
    // The lines, newest first, without their CR LF.
    const std::deque<QString>& lines() const { return lines_; }
    // Lines written since the log began (clearing does not reset it): a reader that remembers
    // this count knows how many of the top lines are new to it.
    quint64 linesWritten() const { return written_; }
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
    // Lines were added at the top (and old ones fell off the bottom).
    void linesAdded();
    // The log was emptied.
    void cleared();

private:
    // Adds text whose lines each end in CR LF at the top, its first line topmost.
    void insertTop(const QString& text);

    bool on_ = false;
    QString marker_ = QStringLiteral(" ");
    int ticksSinceAnswer_ = 0;
    std::deque<QString> lines_;
    quint64 written_ = 0;
    QTimer ticker_;
};

FrameLog& frameLog();
