#pragma once

#include "SimBus.h"

#include <QTcpServer>

class QTcpSocket;

namespace sim {

// How the network analyser ends a connection: an orderly close, or a reset (RST).
enum class PeerEnd { Close, Reset };

// The network analyser: answers command frames on a TCP port of 127.0.0.1.
class SimTcpServer : public QObject {
    Q_OBJECT
public:
    explicit SimTcpServer(SimBus& bus, QObject* parent = nullptr);
    // port 0 lets the system choose; false when the port cannot be had.
    bool listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }
    int connectionCount() const { return connections_; }

    // After this many more answers, the frame that follows is not answered: the connection
    // ends instead. -1 never.
    void endAfterAnswers(int answers, PeerEnd how);
    // Ends every open connection now.
    void endConnections(PeerEnd how);
    // Filler bytes sent without pause on every connection, besides the answers.
    void streamEndlessly(bool on);
    // Filler bytes written so far, and bytes still waiting in the server's send buffers.
    qint64 streamedBytes() const { return streamed_; }
    qint64 pendingBytes() const;

private:
    void onNewConnection();
    void onFrame(QTcpSocket* socket, const QByteArray& frame);
    void streamMore(QTcpSocket* socket);
    QList<QTcpSocket*> openSockets() const;

    SimBus& bus_;
    QTcpServer server_;
    int connections_ = 0;
    int answersBeforeEnd_ = -1;
    PeerEnd end_ = PeerEnd::Close;
    bool streaming_ = false;
    qint64 streamed_ = 0;
};

} // namespace sim
