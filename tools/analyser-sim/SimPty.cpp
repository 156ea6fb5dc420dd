#include "SimPty.h"

#include "FrameAssembler.h"

#include <QMutexLocker>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace sim {

namespace {

timespec now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

timespec plusMicros(timespec t, qint64 micros) {
    t.tv_sec += micros / 1000000;
    t.tv_nsec += (micros % 1000000) * 1000;
    if (t.tv_nsec >= 1000000000) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000;
    } else if (t.tv_nsec < 0) {
        t.tv_sec -= 1;
        t.tv_nsec += 1000000000;
    }
    return t;
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Sleeps to shortly before the moment, then spins: waking from a sleep can take longer
// than a whole exchange at 115200 baud, and the simulated wire must not be slower than a real one.
void waitUntil(const timespec& due) {
    constexpr qint64 spinMicros = 300;
    const timespec wake = plusMicros(due, -spinMicros);
    if (before(now(), wake)) {
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
        }
    }
    while (before(now(), due)) {
    }
}

qint64 toMs(timespec t) {
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Writes on the non-blocking terminal, waiting while the program's side is full; gives up
// when the simulator stops.
void writeAll(int fd, const QByteArray& bytes, const std::atomic<bool>& stop) {
    qsizetype done = 0;
    while (done < bytes.size() && !stop) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 10);
            continue;
        }
        if (n <= 0)
            return;
        done += n;
    }
}

qint32 baudOf(speed_t speed) {
    switch (speed) {
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    default:
        return 0;
    }
}

} // namespace

SimPty::SimPty(SimBus& bus) : bus_(bus) {}

SimPty::~SimPty() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

bool SimPty::start(QString* error) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
        ptsname_r(master_, name, sizeof name) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Never blocked by a program that does not read: the stream fault writes what fits.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    path_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    thread_ = std::thread([this] { run(); });
    return true;
}

qint32 SimPty::currentBaud() const {
    termios t{};
    if (tcgetattr(slave_, &t) != 0)
        return 0;
    return baudOf(cfgetospeed(&t));
}

void SimPty::run() {
    // Answers are due to the microsecond; the default 50 us timer slack would stretch every exchange.
    prctl(PR_SET_TIMERSLACK, 1UL);
    FrameAssembler assembler;
    char buffer[4096];
    Stream stream;
    while (!stop_) {
        const qint32 streamBaud = [this] {
            QMutexLocker lock(&bus_.mutex());
            return bus_.faults().streamBaud;
        }();
        stream.run(master_, streamBaud);
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, streamBaud > 0 ? 2 : 50) <= 0)
            continue;
        if (!(p.revents & POLLIN)) {
            usleep(streamBaud > 0 ? 2000 : 20000); // no reader on the terminal side yet
            continue;
        }
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        const timespec heard = now();
        for (const QByteArray& frame : assembler.feed(QByteArray(buffer, n), toMs(heard))) {
            for (const SimReply::Part& part : bus_.respond(frame, currentBaud()).parts()) {
                waitUntil(plusMicros(heard, part.delayMicros));
                writeAll(master_, part.bytes, stop_);
            }
        }
    }
}

void SimPty::Stream::run(int fd, qint32 baud) {
    if (baud <= 0) {
        started = false;
        return;
    }
    const timespec t = now();
    if (!started) {
        started = true;
        last = t;
        owed = 0;
        return;
    }
    const qint64 micros = qint64(t.tv_sec - last.tv_sec) * 1000000 + (t.tv_nsec - last.tv_nsec) / 1000;
    last = t;
    owed += double(micros) * baud / 10.0 / 1e6;
    const qsizetype n = std::min<qsizetype>(qsizetype(owed), 4096);
    owed -= double(qsizetype(owed));
    if (n <= 0)
        return;
    // What does not fit is lost, as on a line whose receiver does not keep up.
    const QByteArray noise(n, char(NoiseByte));
    [[maybe_unused]] const ssize_t written = ::write(fd, noise.constData(), size_t(noise.size()));
}

} // namespace sim
