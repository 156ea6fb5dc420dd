#pragma once

#include "SimBus.h"

#include <QString>

#include <atomic>
#include <ctime>
#include <thread>

namespace sim {

// The simulated analyser on a pseudo-terminal: the program opens path() as its serial
// port. Answers are timed on their own thread, so wire times of a fraction of a
// millisecond are kept exactly.
class SimPty {
public:
    explicit SimPty(SimBus& bus);
    ~SimPty();
    SimPty(const SimPty&) = delete;
    SimPty& operator=(const SimPty&) = delete;

    bool start(QString* error);
    QString path() const { return path_; }

private:
    void run();
    qint32 currentBaud() const;

    // The stream fault: noise written at its rate, as far as the terminal takes it.
    struct Stream {
        bool started = false;
        timespec last{};
        double owed = 0;
        void run(int fd, qint32 baud);
    };

    SimBus& bus_;
    int master_ = -1;
    int slave_ = -1; // held open so that the terminal outlives the program's opens and closes
    QString path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace sim
