/*
 * Starts a program detached and learns of its end by polling, since a process that is not a child
 * cannot be waited for. start() records the id and start time and sets the timer going; each tick
 * runs look(), which asks alive() to compare a fresh reading of the process with the recorded one.
 * finished() goes out only after the timer has stopped and running() has turned false.
 */
#include "data/recorder/DetachedProcess.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>

namespace {

std::optional<DetachedProcess::Stat> readStat(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DetachedProcess::ParseStat(file.read(4096));
}

} // namespace

DetachedProcess::DetachedProcess(QObject* parent) : QObject(parent) {
    poll_.setInterval(PollMs);
    connect(&poll_, &QTimer::timeout, this, &DetachedProcess::look);
}

bool DetachedProcess::start(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    qint64 pid = 0;
    // An id of 0 or below would make kill() in alive() address a process group instead of one
    // process.
    if (!process.startDetached(&pid) || pid <= 0) {
        if (error)
            *error = process.errorString();
        return false;
    }
    pid_ = pid;
    if (const auto stat = readStat(pid_))
        startTime_ = stat->startTime;
    running_ = true;
    poll_.start();
    return true;
}

std::optional<DetachedProcess::Stat> DetachedProcess::ParseStat(QByteArrayView text) {
    // "pid (name) state ppid ...": the name may hold blanks and brackets, so the fields are
    // counted from its last closing bracket; the start time is field 22.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // simplified() drops the blank after the bracket, so index 0 is the state and field 22 sits at
    // index 19; "7 (a) b) S 1 ..." gives S first.
    const QList<QByteArray> fields = text.sliced(close + 1).toByteArray().simplified().split(' ');
    constexpr qsizetype StartTimeField = 22 - 3; // counted from the state, field 3
    if (fields.size() <= StartTimeField || fields[0].size() != 1)
        return std::nullopt;
    bool ok = false;
    const quint64 startTime = fields[StartTimeField].toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Stat{fields[0][0], startTime};
}

// Signal 0 delivers nothing and only tests the id; EPERM means that the process exists but belongs
// to another user.
bool DetachedProcess::alive() const {
    if (const auto stat = readStat(pid_))
        return stat->state != 'Z' && stat->state != 'X' && (!startTime_ || *startTime_ == stat->startTime);
    // Without /proc the id alone must do.
    return ::kill(pid_t(pid_), 0) == 0 || errno == EPERM;
}

void DetachedProcess::look() {
    if (!running_ || alive())
        return;
    poll_.stop();
    running_ = false;
    emit finished();
}
