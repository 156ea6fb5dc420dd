#include "SimSerialLine.h"

#include <QTimer>

namespace sim {

namespace {
int ceilMs(qint64 micros) {
    return int((micros + 999) / 1000);
}
} // namespace

SimSerialLine::SimSerialLine(SimBus& bus, QObject* parent) : SerialLine(parent), bus_(bus) {
    clock_.start();
}

bool SimSerialLine::open(const QString& port, const SerialSettings& settings, QString* error) {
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
    return true;
}

void SimSerialLine::close() {
    open_ = false;
    buffer_.clear();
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
    const quint64 generation = generation_;
    QTimer::singleShot(afterMs, Qt::PreciseTimer, this, [this, bytes, generation] {
        if (!open_ || generation != generation_)
            return;
        buffer_ += bytes;
        emit readyRead();
    });
}

} // namespace sim
