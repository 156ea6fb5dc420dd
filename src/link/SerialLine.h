#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <optional>

// Parsed form of a settings string such as "115200,N,8,1".
struct SerialSettings {
    qint32 baud = 115200;
    char parity = 'N'; // N, E, O, M, S
    int dataBits = 8;
    int stopBits = 1; // 1 or 2; "1.5" counts as 2 here
    static std::optional<SerialSettings> parse(const QString& text);
};

// A byte line to the analyser: the serial port, or the simulated analyser in tests.
// Answers are recognised by byte count alone, so the line only has to count and hand
// over what arrived. It holds no more received bytes than its input limit: what comes
// beyond waits in the driver (which drops it when full) or is lost.
class SerialLine : public QObject {
    Q_OBJECT
public:
    // The input limit while no command waits (the receive buffer of the serial port).
    static constexpr qint64 IdleInputLimit = 256;

    using QObject::QObject;
    // Opens the named port; on failure returns false and says which port and why.
    virtual bool open(const QString& port, const SerialSettings& settings, QString* error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool write(const QByteArray& bytes) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // Drops everything received so far.
    virtual void clearInput() = 0;
    virtual void setRts(bool on) = 0;
    // Holds at most this many received bytes (at least 1).
    virtual void setInputLimit(qint64 bytes) = 0;
    virtual qint64 inputLimit() const = 0;

    // Milliseconds since a byte last arrived, also one dropped unread; very large when none has.
    qint64 msSinceLastArrival() const;

signals:
    void readyRead();
    // The line broke while open (a USB adapter pulled out); it is closed already.
    void broken(const QString& reason);

protected:
    // Bytes arrived just now.
    void noteArrival() { lastArrival_.start(); }

private:
    QElapsedTimer lastArrival_;
};
