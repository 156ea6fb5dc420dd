/*
 * Serves the SerialLine interface from a QSerialPort held as a member, so code written against the
 * base class reaches a real device through the same calls. The input limit is not stored a second
 * time: it is the read buffer size of the port.
 */
#pragma once

#include "link/SerialLine.h"

#include <QSerialPort>

// The real serial port (also a USB adapter or a pseudo-terminal).
class QtSerialLine final : public SerialLine {
    Q_OBJECT
public:
    explicit QtSerialLine(QObject* parent = nullptr);
    bool open(const QString& port, const SerialSettings& settings, QString* error) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    void clearInput() override;
    void setRts(bool on) override;
    void setInputLimit(qint64 bytes) override;
    // QSerialPort takes a buffer size of 0 as unlimited, hence the base class rule of at least 1.
    qint64 inputLimit() const override { return port_.readBufferSize(); }

    // A technician-readable reason for a failed open.
    static QString describeOpenError(const QString& port, QSerialPort::SerialPortError error,
                                     const QString& systemText);

private:
    void onError(QSerialPort::SerialPortError error);
    QSerialPort port_;
    bool rts_ = true;
};
