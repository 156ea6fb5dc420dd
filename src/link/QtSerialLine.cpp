#include "link/QtSerialLine.h"

#include "link/SerialLowLatency.h"

#include <sys/ioctl.h>

#include <algorithm>

QtSerialLine::QtSerialLine(QObject* parent) : SerialLine(parent) {
    // Never unlimited: a stream of noise would otherwise grow the buffer without end. A
    // command widens it to a little more than its answer.
    port_.setReadBufferSize(IdleInputLimit);
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        noteArrival();
        emit readyRead();
    });
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialLine::onError);
}

QString QtSerialLine::describeOpenError(const QString& port, QSerialPort::SerialPortError error,
                                        const QString& systemText) {
    switch (error) {
    case QSerialPort::PermissionError:
        return QStringLiteral("Port %1: permission denied or in use. Add the user to the \"dialout\" group "
                              "(sudo usermod -aG dialout $USER, then log in again) and make sure no other "
                              "program holds the port.")
            .arg(port);
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("Port %1: no such device. Check that the adapter is plugged in.").arg(port);
    default:
        return QStringLiteral("Port %1: %2").arg(port, systemText);
    }
}

bool QtSerialLine::open(const QString& port, const SerialSettings& s, QString* error) {
    if (port_.isOpen())
        port_.close();
    port_.setPortName(port);
    port_.setBaudRate(s.baud);
    port_.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits));
    switch (s.parity) {
    case 'E':
        port_.setParity(QSerialPort::EvenParity);
        break;
    case 'O':
        port_.setParity(QSerialPort::OddParity);
        break;
    case 'M':
        port_.setParity(QSerialPort::MarkParity);
        break;
    case 'S':
        port_.setParity(QSerialPort::SpaceParity);
        break;
    default:
        port_.setParity(QSerialPort::NoParity);
        break;
    }
    port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        if (error)
            *error = describeOpenError(port, port_.error(), port_.errorString());
        return false;
    }
    // Every open, also detection's per baud rate; a driver that refuses keeps its own timing.
    RequestLowLatency(port_.handle());
    port_.setRequestToSend(rts_);
    port_.clear(QSerialPort::AllDirections);
    return true;
}

void QtSerialLine::close() {
    if (port_.isOpen())
        port_.close();
}

bool QtSerialLine::isOpen() const {
    return port_.isOpen();
}

bool QtSerialLine::write(const QByteArray& bytes) {
    // Written at once rather than on the next pass of the event loop: the answer's clock starts now.
    return port_.isOpen() && port_.write(bytes) == bytes.size() && port_.flush();
}

qint64 QtSerialLine::bytesAvailable() const {
    return port_.isOpen() ? port_.bytesAvailable() : 0;
}

QByteArray QtSerialLine::readAll() {
    return port_.isOpen() ? port_.readAll() : QByteArray();
}

void QtSerialLine::clearInput() {
    if (!port_.isOpen())
        return;
    // Reading also lets the port take bytes from the driver again once its buffer was full.
    port_.readAll();
    // Flushing the driver's queue is slow on some devices; ask first whether anything waits there.
    int queued = 0;
    if (::ioctl(port_.handle(), FIONREAD, &queued) != 0 || queued > 0) {
        if (queued > 0)
            noteArrival();
        port_.clear(QSerialPort::Input);
    }
}

void QtSerialLine::setInputLimit(qint64 bytes) {
    port_.setReadBufferSize(std::max<qint64>(bytes, 1));
}

void QtSerialLine::setRts(bool on) {
    rts_ = on;
    if (port_.isOpen())
        port_.setRequestToSend(on);
}

void QtSerialLine::onError(QSerialPort::SerialPortError error) {
    // A vanished device (adapter pulled out) reports a resource error; everything else
    // surfaces as a failed open or a missing answer.
    if (error == QSerialPort::ResourceError && port_.isOpen()) {
        const QString reason = port_.errorString();
        port_.close();
        emit broken(QStringLiteral("Port %1: %2").arg(port_.portName(), reason));
    }
}
