#include "link/FrameLog.h"

#include "core/TextLines.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

FrameLog::FrameLog(QObject* parent) : QObject(parent) {
    ticker_.setInterval(100);
    connect(&ticker_, &QTimer::timeout, this, &FrameLog::tick);
}

void FrameLog::setOn(bool on) {
    on_ = on;
    if (on) {
        marker_ = QStringLiteral(" ");
        ticksSinceAnswer_ = 0;
        clear();
        ticker_.start();
    } else {
        ticker_.stop();
    }
}

void FrameLog::clear() {
    text_.clear();
    emit changed();
}

void FrameLog::tick() {
    if (ticksSinceAnswer_ < 1000)
        ++ticksSinceAnswer_;
}

QString FrameLog::hexBytes(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes)
        out += QStringLiteral("%1 ").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

void FrameLog::insertTop(const QString& line) {
    text_ = line + modMain::KeepFirstLines(text_, KeptLines);
    emit changed();
}

void FrameLog::logRequest(const QByteArray& frame) {
    if (!on_)
        return;
    marker_ = marker_ == u"*" ? QStringLiteral(" ") : QStringLiteral("*");
    // A blank line below the request parts it from the exchanges before a pause.
    if (ticksSinceAnswer_ > 1)
        insertTop(CrLf);
    insertTop(marker_ + QStringLiteral("TX(8) ") + hexBytes(frame) + CrLf);
}

void FrameLog::logSerialAnswer(const QByteArray& answerBytes) {
    if (!on_)
        return;
    insertTop(marker_ + QStringLiteral("RX(8) ") + hexBytes(answerBytes) + CrLf);
    ticksSinceAnswer_ = 0;
}

void FrameLog::logTcpAnswer(int expected, const QByteArray& answerBytes) {
    if (!on_)
        return;
    QString bytes;
    for (char c : answerBytes)
        bytes += QStringLiteral(" %1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    const QString head = (marker_ + QStringLiteral("RX(%1) ").arg(expected)).left(8);
    insertTop(CrLf + QStringLiteral("TCP/IP: ") + head + bytes + CrLf);
    ticksSinceAnswer_ = 0;
}

void FrameLog::logRetry(int tryNumber) {
    if (on_)
        insertTop(QStringLiteral("NO RESPONSE, retransmitting (%1)...").arg(tryNumber) + CrLf);
}

void FrameLog::logTcpArrival(const QByteArray& received) {
    if (!on_ || received.isEmpty())
        return;
    insertTop(QStringLiteral("TCP arrived: %1; %2")
                  .arg(QString::number(quint8(received.at(0)), 16).toUpper())
                  .arg(received.size()) +
              CrLf);
}

FrameLog& frameLog() {
    static QPointer<FrameLog> log;
    if (!log)
        log = new FrameLog(QCoreApplication::instance());
    return *log;
}
