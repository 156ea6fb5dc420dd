/*
 * Carries bytes between the program and the simulated bus without a real port. Written bytes are
 * assembled into frames, the bus answers each, and every part of an answer is scheduled on a timer
 * before it joins the input buffer. Injected bytes take the same timed way, while stream noise
 * enters the buffer directly from a periodic tick.
 */
#include "SimSerialLine.h"

#include <QMutexLocker>
#include <QTimer>

namespace sim {

namespace {
int ceilMs(qint64 micros) {
    // Rounds up so that an answer is not scheduled before its wire time: 1001 us becomes 2 ms.
    return int((micros + 999) / 1000);
}
} // namespace

SimSerialLine::SimSerialLine(SimBus& bus, QObject* parent) : SerialLine(parent), bus_(bus) {
    clock_.start();
    streamTimer_.setTimerType(Qt::PreciseTimer);
    streamTimer_.setInterval(5);
    connect(&streamTimer_, &QTimer::timeout, this, &SimSerialLine::streamTick);
}

bool SimSerialLine::open(const QString& port, const SerialSettings& settings, QString* error) {
    // Even a failing open first drops the old buffer and pending answers.
    close();
    if (!openFailure_.isEmpty()) {
        if (error)
            *error = QStringLiteral("Port %1: %2").arg(port, openFailure_);
        return false;
    }
    portName_ = port;
    baud_ = settings.baud;
    open_ = true;
    ++openCount_;
    streamClock_.invalidate();
    streamTimer_.start();
    return true;
}

void SimSerialLine::close() {
    open_ = false;
    buffer_.clear();
    streamTimer_.stop();
    ++generation_;
}

bool SimSerialLine::write(const QByteArray& bytes) {
    if (!open_)
        return false;
    written.append(bytes);
    for (const QByteArray& frame : assembler_.feed(bytes, clock_.elapsed())) {
        for (const SimReply::Part& part : bus_.respond(frame, baud_).parts())
            deliver(part.bytes, ceilMs(part.delayMicros));
    }
    return true;
}

QByteArray SimSerialLine::readAll() {
    QByteArray out;
    out.swap(buffer_);
    return out;
}

void SimSerialLine::unplug() {
    // Set before the signal, so that a handler of broken() that tries to reopen already fails.
    failOpen(QStringLiteral("no such device"));
    if (open_) {
        close();
        emit broken(QStringLiteral("Port %1: the device was removed").arg(portName_));
    }
}

void SimSerialLine::inject(const QByteArray& bytes, int afterMs) {
    deliver(bytes, afterMs);
}

void SimSerialLine::deliver(const QByteArray& bytes, int afterMs) {
    // Checking open_ alone would let an old answer into a line that was closed and opened again.
    const quint64 generation = generation_;
    QTimer::singleShot(afterMs, Qt::PreciseTimer, this, [this, bytes, generation] {
        if (!open_ || generation != generation_)
            return;
        arrive(bytes);
    });
}

void SimSerialLine::arrive(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    arrived_ += bytes.size();
    noteArrival();
    // With a limit of 100 and 90 bytes waiting, 20 arriving bytes leave 10 kept; the maximum
    // covers a limit lowered below what is already buffered.
    buffer_ += bytes.left(std::max<qint64>(0, limit_ - buffer_.size()));
    peak_ = std::max<qint64>(peak_, buffer_.size());
    emit readyRead();
}

void SimSerialLine::streamTick() {
    qint32 baud = 0;
    {
        // The lock ends with this block, so readyRead handlers do not run under it.
        QMutexLocker lock(&bus_.mutex());
        baud = bus_.faults().streamBaud;
    }
    if (baud <= 0) {
        streamClock_.invalidate();
        return;
    }
    // The first tick only starts the clock, so no noise is owed for the time before the fault.
    if (!streamClock_.isValid()) {
        streamClock_.start();
        streamOwed_ = 0;
        return;
    }
    // Ten bits a byte: 5 ms at 115200 baud owe 57.6 bytes, of which 57 arrive now and 0.6 carries
    // over.
    streamOwed_ += double(streamClock_.restart()) * baud / 10.0 / 1000.0;
    const qsizetype n = qsizetype(streamOwed_);
    streamOwed_ -= double(n);
    arrive(QByteArray(n, char(NoiseByte)));
}

} // namespace sim
