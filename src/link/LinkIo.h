#pragma once

#include "link/SerialLine.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

// The link's platform objects: the serial line, the TCP socket and the command timer.
class LinkIo : public QObject {
    Q_OBJECT
public:
    explicit LinkIo(QObject* parent = nullptr);
    ~LinkIo() override;

    SerialLine& line() { return *line_; }
    // Replaces the serial line (the simulated analyser in tests); the old one is closed.
    void setSerialLine(std::unique_ptr<SerialLine> line);
    QTcpSocket& tcp() { return tcp_; }
    // The network link dropped: the waiting command ends unanswered, later ones fail at once,
    // and the main window shows the link offline. Does nothing unless TcpMode is set: a
    // socket closed on purpose clears TcpMode first.
    void loseTcpLink();

    // The command timer counts CommandTicks; (re)started from zero phase.
    void startCommandTimer(int intervalMs);
    void stopCommandTimer();
    bool commandTimerActive() const { return commandTimer_.isActive(); }

    // Opens the connection settings window modally, once that window exists.
    std::function<void()> showConnectionSettings;

private:
    void onTcpReadyRead();
    void onLineBroken(const QString& reason);
    // Bytes that arrive while no command waits are nobody's answer: dropped at once.
    void onLineReadyRead();

    std::unique_ptr<SerialLine> line_;
    QTcpSocket tcp_;
    QTimer commandTimer_;
};

// The one instance, owned by the application object.
LinkIo& linkIo();
