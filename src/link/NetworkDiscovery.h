#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUdpSocket>

#include <optional>

// One analyser that answered the discovery: its IPv4 address ("192.168.1.20") and its serial
// number with one leading blank (" 12345678").
struct DiscoveredAnalyser {
    QString address;
    QString serial;

    bool operator==(const DiscoveredAnalyser&) const = default;
    // The text of its line in the list: serial, " - ", address.
    QString listText() const { return serial + QStringLiteral(" - ") + address; }
};

// A discovery reply: 0x55 0xAA, the serial number (4 bytes, least significant first), the
// IPv4 address (4 bytes, first octet first). Shorter or foreign datagrams give nothing.
std::optional<DiscoveredAnalyser> ParseDiscoveryReply(const QByteArray& datagram);

// Finds network analysers: sends "0123456789" as one UDP datagram and collects the replies
// for a countdown of ticks, listing the new ones at every tick. The socket is closed when the
// countdown ends, so that nothing is collected afterwards. The connection settings window
// drives it and shows its state.
class NetworkDiscovery : public QObject {
    Q_OBJECT
public:
    static constexpr char Request[] = "0123456789";
    // Any host may answer a broadcast: the list keeps at most this many analysers.
    static constexpr int MaxAnalysers = 256;
    // Datagrams taken per wake-up, so that a flood cannot hold up the window.
    static constexpr int DatagramsPerRead = 64;

    struct Settings {
        // Where the request goes; tests use 127.0.0.1, never a broadcast address.
        QString targetAddress = QStringLiteral("255.255.255.255");
        quint16 targetPort = 11003;
        // The local port replies come back to; 0 lets the system choose.
        quint16 localPort = 11002;
        QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
        int tickMs = 1000;
        int ticks = 5;
    };

    explicit NetworkDiscovery(QObject* parent = nullptr);

    Settings settings;

    // Starts a discovery (a running one starts afresh). False, with error() set, when the
    // local port cannot be had or the request cannot be sent; nothing runs then.
    bool start();
    bool isRunning() const { return timer_.isActive(); }

    // Ticks left of the countdown, and ticks done (the progress, 0..ticks).
    int countdown() const { return countdown_; }
    int progress() const { return settings.ticks - countdown_; }
    // Every analyser that replied so far, once each and at most MaxAnalysers, in the order
    // they came (DiscoveredAnalysers).
    const QList<DiscoveredAnalyser>& analysers() const { return analysers_; }
    // The list lines shown so far; new replies are listed at the next tick.
    const QStringList& listItems() const { return listItems_; }
    // Any datagram at all arrived on the discovery socket (DiscoveryReplied).
    bool replied() const { return replied_; }
    // The line to select once the discovery ended: the one whose address is TcpHost, else
    // the first; -1 when nothing is listed.
    int selectedIndex() const { return selectedIndex_; }
    // The last datagram received, as it came.
    const QByteArray& lastDatagram() const { return lastDatagram_; }
    QString error() const { return error_; }
    quint16 localPort() const { return socket_.localPort(); }
    bool socketOpen() const { return socket_.state() == QAbstractSocket::BoundState; }

signals:
    // After every tick (and once at the start) with the ticks left.
    void countdownChanged(int countdown);
    // New lines were appended to listItems().
    void listChanged();
    // The countdown reached 0; replied() tells whether anything answered.
    void finished();

private:
    void onReadyRead();
    void onTick();
    void finish();

    QUdpSocket socket_;
    QTimer timer_;
    int countdown_ = 0;
    QList<DiscoveredAnalyser> analysers_;
    QSet<QString> collected_;
    QStringList listItems_;
    bool replied_ = false;
    int selectedIndex_ = -1;
    QByteArray lastDatagram_;
    QString error_;
};
