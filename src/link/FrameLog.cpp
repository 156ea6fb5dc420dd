/*
 * Keeps a running text log of link traffic, newest line on top. While the log is on, each log
 * method builds text ending in CR LF and hands it to insertTop, which splits it into lines, trims
 * the oldest and emits linesAdded. A request flips the marker and its answers repeat it, so
 * neighbouring exchanges can be told apart. The ticker counts quiet time, which an answer sets
 * back to zero.
 */
#include "link/FrameLog.h"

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

QString FrameLog::text() const {
    QString out;
    qsizetype size = 0;
    for (const QString& line : lines_)
        size += line.size() + 2;
    out.reserve(size);
    for (const QString& line : lines_) {
        out += line;
        out += CrLf;
    }
    return out;
}

void FrameLog::clear() {
    lines_.clear();
    emit cleared();
}

void FrameLog::tick() {
    // The cap keeps the counter from growing without end; logRequest only asks whether it is above
    // 1.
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

void FrameLog::insertTop(const QString& text) {
    QStringList parts = text.split(CrLf);
    // Text must end in CR LF, or its last line is lost here. A lone CR LF splits into two empty
    // parts and leaves one blank line.
    parts.removeLast(); // after the last CR LF
    for (auto part = parts.crbegin(); part != parts.crend(); ++part)
        lines_.push_front(*part);
    written_ += quint64(parts.size());
    while (lines_.size() > std::size_t(KeptLines))
        lines_.pop_back();
    emit linesAdded();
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
    // Cut to 8 characters: 8 expected bytes give 7 and stay whole, while 100 give 9 and lose the
    // closing blank, which the blank before each byte makes up for.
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

// The log belongs to the application object; once that deletes it, the QPointer turns null and the
// next call makes a new one.
FrameLog& frameLog() {
    static QPointer<FrameLog> log;
    if (!log)
        log = new FrameLog(QCoreApplication::instance());
    return *log;
}
