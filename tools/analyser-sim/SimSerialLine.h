#pragma once

#include "FrameAssembler.h"
#include "SimBus.h"
#include "link/SerialLine.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace sim {

// The simulated analyser as a serial line inside the test process: answers arrive
// through the event loop after their (optional) wire time, as from a real port. Bytes
// beyond the input limit are lost, as a full driver queue drops them. While the bus's
// streamBaud fault is set, noise arrives without end at that rate.
class SimSerialLine final : public SerialLine {
    Q_OBJECT
public:
    explicit SimSerialLine(SimBus& bus, QObject* parent = nullptr);

    bool open(const QString& port, const SerialSettings& settings, QString* error) override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override { return buffer_.size(); }
    QByteArray readAll() override;
    void clearInput() override { buffer_.clear(); }
    void setRts(bool on) override { rts_ = on; }
    void setInputLimit(qint64 bytes) override { limit_ = std::max<qint64>(bytes, 1); }
    qint64 inputLimit() const override { return limit_; }

    // Faults of the port itself.
    void failOpen(const QString& reason) { openFailure_ = reason; }
    // The adapter is pulled out: the open line breaks and cannot be opened again.
    void unplug();
    // Bytes that arrive unasked, as noise on the line.
    void inject(const QByteArray& bytes, int afterMs = 0);

    QString portName() const { return portName_; }
    qint32 baud() const { return baud_; }
    bool rts() const { return rts_; }
    int openCount() const { return openCount_; }
    // The most bytes the line ever held at once, and the bytes that arrived in all (also lost ones).
    qint64 peakBuffered() const { return peak_; }
    void resetPeak() { peak_ = buffer_.size(); }
    qint64 bytesArrived() const { return arrived_; }
    // Every write, as the program made it.
    QList<QByteArray> written;

private:
    void deliver(const QByteArray& bytes, int afterMs);
    void arrive(const QByteArray& bytes);
    void streamTick();

    SimBus& bus_;
    FrameAssembler assembler_;
    QElapsedTimer clock_;
    QByteArray buffer_;
    QString portName_;
    QString openFailure_;
    qint32 baud_ = 0;
    bool open_ = false;
    bool rts_ = true;
    int openCount_ = 0;
    qint64 limit_ = IdleInputLimit;
    qint64 peak_ = 0;
    qint64 arrived_ = 0;
    // The stream fault: polled while open; owed fractions of a byte carry over.
    QTimer streamTimer_;
    QElapsedTimer streamClock_;
    double streamOwed_ = 0;
    // Answers scheduled before a close are never delivered after it.
    quint64 generation_ = 0;
};

} // namespace sim
