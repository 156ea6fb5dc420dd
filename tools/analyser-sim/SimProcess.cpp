/*
 * Starts the simulator as a child process, blocking until it prints its terminal's path, and kills
 * it on destruction.
 */
#include "SimProcess.h"

#include <QCoreApplication>

namespace sim {

SimProcess::SimProcess(const QStringList& flags) {
    process_.start(program(), QStringList{QStringLiteral("--pty")} + flags);
    if (!process_.waitForStarted(5000))
        return;
    // Output already buffered is read before waiting for more; 5 s without new output ends the
    // search with an empty path.
    while (process_.canReadLine() || process_.waitForReadyRead(5000)) {
        const QString line = QString::fromLocal8Bit(process_.readLine()).trimmed();
        if (line.startsWith(QStringLiteral("pty: "))) {
            path_ = line.mid(5);
            return;
        }
    }
}

SimProcess::~SimProcess() {
    process_.kill();
    process_.waitForFinished(5000);
}

QString SimProcess::program() {
    const QByteArray named = qgetenv("ORVIX_SIM");
    return named.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/orvix-sim")
                           : QString::fromLocal8Bit(named);
}

} // namespace sim
