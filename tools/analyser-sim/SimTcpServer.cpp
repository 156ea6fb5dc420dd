#include "SimTcpServer.h"

#include "FrameAssembler.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace sim {

SimTcpServer::SimTcpServer(SimBus& bus, QObject* parent) : QObject(parent), bus_(bus) {
    connect(&server_, &QTcpServer::newConnection, this, &SimTcpServer::onNewConnection);
}

bool SimTcpServer::listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

void SimTcpServer::onNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto assembler = std::make_shared<FrameAssembler>();
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QPointer<QTcpSocket> guarded(socket);
        const auto send = [guarded](const QByteArray& bytes, int afterMs) {
            QTimer::singleShot(afterMs, Qt::PreciseTimer, guarded, [guarded, bytes] {
                if (guarded && guarded->state() == QAbstractSocket::ConnectedState) {
                    guarded->write(bytes);
                    guarded->flush();
                }
            });
        };
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, assembler, clock, send] {
            for (const QByteArray& frame : assembler->feed(socket->readAll(), clock->elapsed())) {
                for (const SimReply::Part& part : bus_.respond(frame, 0).parts())
                    send(part.bytes, int((part.delayMicros + 999) / 1000));
            }
        });
    }
}

} // namespace sim
