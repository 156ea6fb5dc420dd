/*
 * Answers discovery requests on the loopback interface with prepared datagrams. Each recognised
 * request queues every entry of replies for its sender, and sendBurst empties the queue, either at
 * once or burst by burst from a zero-interval timer, which needs a running event loop. The
 * builders below make a regular reply, one cut short and one with another header.
 */
#include "SimDiscovery.h"

#include <QNetworkDatagram>

#include <algorithm>

namespace sim {

SimDiscovery::SimDiscovery(QObject* parent) : QObject(parent) {
    connect(&socket_, &QUdpSocket::readyRead, this, &SimDiscovery::onReadyRead);
    pacer_.setInterval(0);
    connect(&pacer_, &QTimer::timeout, this, &SimDiscovery::sendBurst);
}

bool SimDiscovery::listen(quint16 port) {
    return socket_.bind(QHostAddress::LocalHost, port);
}

// Ten bytes: the header, the serial low byte first, then the IPv4 address high byte first. Serial
// 1 gives 01 00 00 00.
QByteArray SimDiscovery::reply(quint32 serial, const QHostAddress& address) {
    QByteArray out("\x55\xAA", 2);
    for (int i = 0; i < 4; ++i)
        out.append(char((serial >> (8 * i)) & 0xFF));
    const quint32 ip = address.toIPv4Address();
    for (int i = 3; i >= 0; --i)
        out.append(char((ip >> (8 * i)) & 0xFF));
    return out;
}

QByteArray SimDiscovery::shortReply() {
    return reply(1, QHostAddress(QHostAddress::LocalHost)).left(9);
}

QByteArray SimDiscovery::foreignPacket() {
    // The length is explicit because the text holds zero bytes, which would end it early.
    return QByteArray("\x55\x00\x01\x02\x03\x04\x7F\x00\x00\x01", 10);
}

void SimDiscovery::onReadyRead() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram request = socket_.receiveDatagram();
        // Recorded before the check, so unrecognised requests are kept too.
        received.append(request.data());
        if (request.data() != "0123456789")
            continue;
        for (const QByteArray& datagram : replies)
            queue_.append({datagram, request.senderAddress(), quint16(request.senderPort())});
    }
    if (queue_.isEmpty())
        return;
    if (burst <= 0)
        sendBurst();
    else
        pacer_.start();
}

void SimDiscovery::sendBurst() {
    // With burst 4 and ten datagrams queued, the turns send 4, 4 and 2.
    const qsizetype n = burst <= 0 ? queue_.size() : std::min<qsizetype>(burst, queue_.size());
    for (qsizetype i = 0; i < n; ++i)
        socket_.writeDatagram(queue_.at(i).datagram, queue_.at(i).to, queue_.at(i).port);
    queue_.remove(0, n);
    if (queue_.isEmpty())
        pacer_.stop();
}

} // namespace sim
