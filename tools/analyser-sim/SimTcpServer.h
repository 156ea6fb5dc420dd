#pragma once

#include "SimBus.h"

#include <QTcpServer>

namespace sim {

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

private:
    void onNewConnection();

    SimBus& bus_;
    QTcpServer server_;
    int connections_ = 0;
};

} // namespace sim
