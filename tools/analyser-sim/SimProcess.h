#pragma once

#include <QProcess>
#include <QStringList>

namespace sim {

// The simulator program started on a pseudo-terminal with the given flags; it is
// stopped when this object goes.
class SimProcess {
public:
    explicit SimProcess(const QStringList& flags);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // The terminal to open as the serial port; empty when the simulator did not start.
    QString path() const { return path_; }
    // orvix-sim beside the running program, unless ORVIX_SIM names another.
    static QString program();

private:
    QProcess process_;
    QString path_;
};

} // namespace sim
