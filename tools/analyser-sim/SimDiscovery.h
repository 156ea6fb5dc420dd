#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

namespace sim {

// The network analyser's discovery responder: answers the request "0123456789" on a UDP port
// of 127.0.0.1 with its configured datagrams, sent back to the asker's address and port.
class SimDiscovery : public QObject {
    Q_OBJECT
public:
    explicit SimDiscovery(QObject* parent = nullptr);
    // port 0 lets the system choose; false when the port cannot be had.
    bool listen(quint16 port);
    quint16 port() const { return socket_.localPort(); }
    QString errorString() const { return socket_.errorString(); }

    // The reply of an analyser with this serial number at this IPv4 address.
    static QByteArray reply(quint32 serial, const QHostAddress& address);
    // A reply one byte short, and a datagram of some other device.
    static QByteArray shortReply();
    static QByteArray foreignPacket();

    // Sent in this order, one datagram each, to every request; empty = stay silent.
    QList<QByteArray> replies{reply(12345678, QHostAddress(QHostAddress::LocalHost))};
    // Replies go out this many per turn of the event loop (0: all at once), so that a flood
    // of many datagrams reaches the asker instead of overrunning its socket's buffer.
    int burst = 0;
    // Every datagram received, requests or not.
    QList<QByteArray> received;
    // Whether replies are still waiting to be sent.
    bool sending() const { return !queue_.isEmpty(); }

private:
    void onReadyRead();
    void sendBurst();

    struct Outgoing {
        QByteArray datagram;
        QHostAddress to;
        quint16 port;
    };
    QUdpSocket socket_;
    QList<Outgoing> queue_;
    QTimer pacer_;
};

} // namespace sim
