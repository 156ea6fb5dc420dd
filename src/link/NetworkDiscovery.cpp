/*
 * Runs one timed UDP search for analysers. start() clears the previous results, binds the socket,
 * sends the request and starts the timer. Replies are parsed and gathered as they arrive, but
 * reach the visible list only on a tick. The last tick lists what is left before finish() closes
 * the socket and picks the selected line.
 */
#include "link/NetworkDiscovery.h"

#include "link/LinkState.h"

#include <QNetworkDatagram>

std::optional<DiscoveredAnalyser> ParseDiscoveryReply(const QByteArray& datagram) {
    if (datagram.size() < 10 || quint8(datagram.at(0)) != 0x55 || quint8(datagram.at(1)) != 0xAA)
        return std::nullopt;
    // Going through quint8 keeps bytes above 127 from being sign-extended into the higher bits.
    const auto byte = [&datagram](int i) { return quint32(quint8(datagram.at(i))); };
    // Bytes 4E 61 BC 00 give 0x00BC614E, serial number 12345678.
    const quint32 serial = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
    return DiscoveredAnalyser{
        QStringLiteral("%1.%2.%3.%4").arg(byte(6)).arg(byte(7)).arg(byte(8)).arg(byte(9)),
        u' ' + QString::number(serial)};
}

NetworkDiscovery::NetworkDiscovery(QObject* parent) : QObject(parent) {
    connect(&socket_, &QUdpSocket::readyRead, this, &NetworkDiscovery::onReadyRead);
    connect(&timer_, &QTimer::timeout, this, &NetworkDiscovery::onTick);
}

bool NetworkDiscovery::start() {
    LinkState& s = linkState();
    s.TcpDataArrived = true;
    s.TcpSendLock = false;
    timer_.stop();
    socket_.close();
    analysers_.clear();
    collected_.clear();
    listItems_.clear();
    emit listChanged();
    replied_ = false;
    selectedIndex_ = -1;
    lastDatagram_.clear();
    error_.clear();
    countdown_ = settings.ticks;

    if (!socket_.bind(settings.bindAddress, settings.localPort)) {
        error_ = QStringLiteral("UDP port %1: %2").arg(settings.localPort).arg(socket_.errorString());
        return false;
    }
    // One less than the array size, so the closing zero byte is not sent.
    const QByteArray request(Request, sizeof Request - 1);
    if (socket_.writeDatagram(request, QHostAddress(settings.targetAddress), settings.targetPort) !=
        request.size()) {
        // The text is built before close(), which resets the socket's error string.
        error_ = QStringLiteral("%1:%2: %3")
                     .arg(settings.targetAddress)
                     .arg(settings.targetPort)
                     .arg(socket_.errorString());
        socket_.close();
        return false;
    }
    timer_.start(settings.tickMs);
    emit countdownChanged(countdown_);
    return true;
}

void NetworkDiscovery::onReadyRead() {
    // What is left waits for the next wake-up: the socket signals again while it holds any.
    for (int n = 0; n < DatagramsPerRead && socket_.hasPendingDatagrams(); ++n) {
        // Kept and counted as a reply even when it does not parse, so replied_ can be true with no
        // analyser found.
        lastDatagram_ = socket_.receiveDatagram().data();
        replied_ = true;
        // An analyser answers once per request; repeats and replays are the same entry.
        const auto analyser = ParseDiscoveryReply(lastDatagram_);
        if (analyser && analysers_.size() < MaxAnalysers && !collected_.contains(analyser->listText())) {
            collected_.insert(analyser->listText());
            analysers_.append(*analyser);
        }
    }
}

void NetworkDiscovery::onTick() {
    --countdown_;
    // The list lines match the first analysers one for one, so the list's size is the index of the
    // first one not yet shown.
    if (listItems_.size() < analysers_.size()) {
        for (qsizetype i = listItems_.size(); i < analysers_.size(); ++i)
            listItems_.append(analysers_.at(i).listText());
        emit listChanged();
    }
    emit countdownChanged(countdown_);
    if (countdown_ <= 0)
        finish();
}

void NetworkDiscovery::finish() {
    timer_.stop();
    socket_.close();
    if (replied_) {
        const QString host = linkState().TcpHost;
        selectedIndex_ = listItems_.isEmpty() ? -1 : 0;
        for (qsizetype i = 0; i < listItems_.size(); ++i) {
            const QString& item = listItems_.at(i);
            if (item.mid(item.lastIndexOf(u' ') + 1) == host) {
                selectedIndex_ = int(i);
                break;
            }
        }
    } else {
        linkState().NoAnswer = true;
    }
    emit finished();
}
