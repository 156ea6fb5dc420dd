/*
 * Serves the simulated bus to TCP clients on the local machine, with ways to disturb the
 * connection on purpose. Each accepted socket has its own frame assembler; complete frames go to
 * the bus, and the parts of the reply are written by timers after their delays. The countdown to a
 * forced end is shared by all connections, as are the streaming switch and the byte count.
 * Everything is driven by Qt signals, so an event loop must be running.
 */
#include "SimTcpServer.h"

#include "FrameAssembler.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <memory>

namespace sim {

namespace {
// One write of the endless stream; more follow while less than this waits to be sent.
constexpr qint64 StreamChunk = 64 * 1024;
constexpr char StreamFiller = char(0xA5);

void endConnection(QTcpSocket& socket, PeerEnd how) {
    if (how == PeerEnd::Close) {
        socket.disconnectFromHost();
        return;
    }
    // Closing with a zero linger time makes the system send a reset instead of an orderly close.
    const linger noLinger{1, 0};
    // This has to come before abort, which closes the descriptor. The orderly branch above differs
    // in that disconnectFromHost first sends what is still waiting.
    setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
    socket.abort();
}

} // namespace

SimTcpServer::SimTcpServer(SimBus& bus, QObject* parent) : QObject(parent), bus_(bus) {
    connect(&server_, &QTcpServer::newConnection, this, &SimTcpServer::onNewConnection);
}

bool SimTcpServer::listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

QList<QTcpSocket*> SimTcpServer::openSockets() const {
    QList<QTcpSocket*> open;
    // Accepted sockets are children of the server until they are deleted.
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>())
        if (socket->state() == QAbstractSocket::ConnectedState)
            open.append(socket);
    return open;
}

void SimTcpServer::endAfterAnswers(int answers, PeerEnd how) {
    // With 2, two frames are answered and the third ends its connection. A later call replaces
    // both the count and the way of ending.
    answersBeforeEnd_ = answers;
    end_ = how;
}

void SimTcpServer::endConnections(PeerEnd how) {
    for (QTcpSocket* socket : openSockets())
        endConnection(*socket, how);
}

void SimTcpServer::streamEndlessly(bool on) {
    streaming_ = on;
    // Starts the stream on connections already open; onNewConnection does so for later ones.
    // Switching off only stops new chunks, and bytes already buffered still go out.
    for (QTcpSocket* socket : openSockets())
        streamMore(socket);
}

qint64 SimTcpServer::pendingBytes() const {
    qint64 pending = 0;
    // Counts everything in the send buffers, so waiting answers are included along with filler.
    for (QTcpSocket* socket : openSockets())
        pending += socket->bytesToWrite();
    return pending;
}

// Each bytesWritten signal calls this again, which keeps the stream going. If the peer stops
// reading, the buffer stays at or above one chunk and nothing more is added, so memory use stays
// bounded.
void SimTcpServer::streamMore(QTcpSocket* socket) {
    if (!streaming_ || socket->state() != QAbstractSocket::ConnectedState ||
        socket->bytesToWrite() >= StreamChunk)
        return;
    const qint64 written = socket->write(QByteArray(StreamChunk, StreamFiller));
    if (written > 0)
        streamed_ += written;
}

void SimTcpServer::onFrame(QTcpSocket* socket, const QByteArray& frame) {
    // The bus gets the frame even when the connection is then ended in place of an answer.
    const SimReply reply = bus_.respond(frame, 0);
    if (answersBeforeEnd_ == 0) {
        // Back to -1, so the forced end happens once and later connections are answered normally.
        answersBeforeEnd_ = -1;
        endConnection(*socket, end_);
        return;
    }
    const QList<SimReply::Part> parts = reply.parts();
    // A reply in several parts counts as one answer, and a frame without a reply does not count.
    if (!parts.isEmpty() && answersBeforeEnd_ > 0)
        --answersBeforeEnd_;
    QPointer<QTcpSocket> guarded(socket);
    for (const SimReply::Part& part : parts) {
        // Microseconds are rounded up, so 1500 becomes 2 ms and a part never leaves early. All
        // timers start now, so each delay counts from the frame and not from the previous part.
        QTimer::singleShot(int((part.delayMicros + 999) / 1000), Qt::PreciseTimer, socket,
                           [guarded, bytes = part.bytes] {
                               if (guarded && guarded->state() == QAbstractSocket::ConnectedState) {
                                   guarded->write(bytes);
                                   guarded->flush();
                               }
                           });
    }
}

void SimTcpServer::onNewConnection() {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { streamMore(socket); });
        // The handler below holds these shared pointers, so a half-received frame lives as long as
        // its connection and never mixes with another's.
        auto assembler = std::make_shared<FrameAssembler>();
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, assembler, clock] {
            for (const QByteArray& frame : assembler->feed(socket->readAll(), clock->elapsed())) {
                // An earlier frame of the same batch may have ended the connection. The socket
                // object still exists then, because deleteLater waits for the event loop, but the
                // remaining frames are dropped.
                if (socket->state() != QAbstractSocket::ConnectedState)
                    return;
                onFrame(socket, frame);
            }
        });
        streamMore(socket);
    }
}

} // namespace sim
