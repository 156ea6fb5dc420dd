#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

// A program started apart from this one: it is not this program's child and has a session of
// its own, so it goes on when this program ends or is stopped. Its end is learnt by looking at
// its process on a timer; the process's start time tells it from a later process that was given
// the same id, and a process that has ended but was not yet reaped counts as ended.
class DetachedProcess : public QObject {
    Q_OBJECT
public:
    explicit DetachedProcess(QObject* parent = nullptr);

    // Starts program with arguments (no shell); false with the reason in *error when it could
    // not be started.
    bool start(const QString& program, const QStringList& arguments, QString* error);
    bool running() const { return running_; }
    qint64 processId() const { return pid_; }

    // How often the process is looked at.
    static constexpr int PollMs = 200;

    // What this watch reads of /proc/<pid>/stat.
    struct Stat {
        char state = 0;        // 'Z' or 'X': ended
        quint64 startTime = 0; // clock ticks after boot
    };
    // Nothing when the text is not of that form.
    static std::optional<Stat> ParseStat(QByteArrayView text);

signals:
    // Once, when the process is gone.
    void finished();

private:
    bool alive() const;
    void look();

    qint64 pid_ = 0;
    std::optional<quint64> startTime_;
    bool running_ = false;
    QTimer poll_;
};
