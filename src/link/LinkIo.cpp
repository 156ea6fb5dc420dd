#include "link/LinkIo.h"

#include "link/FrameLog.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QCoreApplication>
#include <QPointer>

LinkIo::LinkIo(QObject* parent) : QObject(parent) {
    setSerialLine(std::make_unique<QtSerialLine>());
    commandTimer_.setTimerType(Qt::PreciseTimer);
    connect(&commandTimer_, &QTimer::timeout, this, [] {
        // 255 wraps to 0, as the tick counter is one byte.
        std::uint8_t& ticks = linkState().CommandTicks;
        ticks = ticks == 254 ? 0 : ticks + 1;
    });
    connect(&tcp_, &QTcpSocket::readyRead, this, &LinkIo::onTcpReadyRead);
}

LinkIo::~LinkIo() = default;

void LinkIo::setSerialLine(std::unique_ptr<SerialLine> line) {
    if (line_)
        line_->close();
    line_ = std::move(line);
    line_->setInputLimit(SerialLine::IdleInputLimit);
    connect(line_.get(), &SerialLine::broken, this, &LinkIo::onLineBroken);
    connect(line_.get(), &SerialLine::readyRead, this, &LinkIo::onLineReadyRead);
}

void LinkIo::onLineReadyRead() {
    if (!linkState().CommandInProgress)
        line_->clearInput();
}

void LinkIo::startCommandTimer(int intervalMs) {
    commandTimer_.start(intervalMs);
}

void LinkIo::stopCommandTimer() {
    commandTimer_.stop();
}

void LinkIo::onTcpReadyRead() {
    const QByteArray received = tcp_.readAll();
    if (received.isEmpty())
        return;
    LinkState& s = linkState();
    // Gathered until the command has its whole answer; a new frame starts afresh.
    s.TcpData += received;
    frameLog().logTcpArrival(received);
    s.TcpDataArrived = true;
}

void LinkIo::onLineBroken(const QString& reason) {
    linkState().PortError = reason;
    linkState().NoAnswer = true;
}

LinkIo& linkIo() {
    static QPointer<LinkIo> io;
    if (!io)
        io = new LinkIo(QCoreApplication::instance());
    return *io;
}
