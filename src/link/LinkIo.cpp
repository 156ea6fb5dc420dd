#include "link/LinkIo.h"

#include "link/DetectionHooks.h"
#include "link/FrameLog.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {
// Bytes the TCP socket takes from the system between two reads; longer answers are gathered
// over several reads.
constexpr qint64 TcpReadChunk = 64 * 1024;
} // namespace

LinkIo::LinkIo(QObject* parent) : QObject(parent) {
    setSerialLine(std::make_unique<QtSerialLine>());
    commandTimer_.setTimerType(Qt::PreciseTimer);
    connect(&commandTimer_, &QTimer::timeout, this, [] {
        // 255 wraps to 0, as the tick counter is one byte.
        std::uint8_t& ticks = linkState().CommandTicks;
        ticks = ticks == 254 ? 0 : ticks + 1;
    });
    connect(&tcp_, &QTcpSocket::readyRead, this, &LinkIo::onTcpReadyRead);
    connect(&tcp_, &QTcpSocket::disconnected, this, &LinkIo::loseTcpLink);
    connect(&tcp_, &QTcpSocket::errorOccurred, this, &LinkIo::loseTcpLink);
    // The socket takes no more than this from the system at a time, whatever a peer sends.
    tcp_.setReadBufferSize(TcpReadChunk);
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
    frameLog().logTcpArrival(received);
    LinkState& s = linkState();
    // Bytes no command waits for answer nothing: dropped.
    if (s.TcpGatherLimit <= 0)
        return;
    // Gathered until the command has its whole answer, never past its bound.
    const qsizetype room = std::max<qsizetype>(s.TcpGatherLimit - s.TcpData.size(), 0);
    if (received.size() > room)
        s.TcpOverflow = true;
    s.TcpData += received.left(room);
    s.TcpDataArrived = true;
}

void LinkIo::loseTcpLink() {
    LinkState& s = linkState();
    if (!s.TcpMode || s.TcpLinkLost)
        return;
    s.TcpLinkLost = true;
    s.NoAnswer = true;
    s.TcpData.clear();
    // Not from within the socket's own signal; by then the user may have connected again.
    QTimer::singleShot(0, this, [] {
        const LinkState& now = linkState();
        if (!now.TcpMode || !now.TcpLinkLost)
            return;
        callHook(detectionHooks().refreshMenus, false);
        callHook(detectionHooks().refreshStatusBar, now.AoModuleMode);
    });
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
