#pragma once

#include "FrameAssembler.h"
#include "SimBus.h"
#include "link/SerialLine.h"

#include <QElapsedTimer>

namespace sim {

// The simulated analyser as a serial line inside the test process: answers arrive
// through the event loop after their (optional) wire time, as from a real port.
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
    // Every write, as the program made it.
    QList<QByteArray> written;

private:
    void deliver(const QByteArray& bytes, int afterMs);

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
    // Answers scheduled before a close are never delivered after it.
    quint64 generation_ = 0;
};

} // namespace sim
