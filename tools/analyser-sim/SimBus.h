#pragma once

#include "SimModule.h"

#include <QByteArray>
#include <QList>
#include <QMutex>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace sim {

// One analyser: a main unit and up to three slot modules.
struct SimAnalyser {
    std::array<SimModule, 4> modules; // 0 main unit, 1..3 slots
    // The baud rate it answers at; 0 answers at any rate.
    qint32 baud = 0;
};

// How the simulated line misbehaves, on request.
struct SimFaults {
    bool silent = false;
    int lateMs = 0;          // every answer this much later
    bool extraByte = false;  // one byte too many
    int wrongEchoCount = 0;  // the next n answers echo a wrong command code; -1 always
    int truncateTo = -1;     // answers cut to this many bytes
    qint32 paceBaud = 0;     // answers take the wire time of request and answer at this rate
    int splitAfterBytes = 0; // answers arrive in two parts ...
    int splitGapMs = 0;      // ... this far apart
};

// One answer and when to send it.
struct SimReply {
    QByteArray bytes;       // empty: no answer
    qint64 delayMicros = 0; // from the moment the request was complete
    int splitAfterBytes = 0;
    int splitGapMs = 0;

    struct Part {
        QByteArray bytes;
        qint64 delayMicros;
    };
    // The answer as it goes out: whole, or in two parts when it is to be split.
    QList<Part> parts() const;
};

// The analysers on one line (one alone, or up to fifteen on an RS485 bus), answering
// command frames. Thread-safe: the pseudo-terminal front end answers from its own thread.
//
// Answer layouts the program relies on (the analyser's documented frames where they
// exist, these assumptions where they don't):
// - the main unit answers [code, address, data...], a slot module [code, data...];
// - commands that only acknowledge echo the request frame;
// - a slot module's whole-cell write answers [19, cell lo, cell hi, d0..d3, 0], or 162 in
//   byte 3 when the cell refuses the write;
// - a memory page is 256 bytes without header: cells 64 x page .. 64 x page + 63;
// - unknown command codes and unknown addresses get no answer.
class SimBus {
public:
    SimBus();

    // Direct access for setting up scenarios; lock() while the pty front end runs.
    std::map<std::uint8_t, SimAnalyser>& analysers() { return analysers_; }
    SimAnalyser& analyser(std::uint8_t rs485Address = 0) { return analysers_[rs485Address]; }
    SimModule& module(std::uint8_t slot, std::uint8_t rs485Address = 0) {
        return analysers_[rs485Address].modules.at(slot);
    }
    SimFaults& faults() { return faults_; }
    // Answers given in place of the modules' own, for frames the script knows; an empty
    // array is silence, nullopt lets the modules answer.
    std::function<std::optional<QByteArray>(const QByteArray& frame)> script;
    QMutex& mutex() { return mutex_; }

    // Every frame received, in order.
    QList<QByteArray> received() const;
    void clearReceived();

    // The answer to one frame heard at the given baud rate (0 = any).
    SimReply respond(const QByteArray& frame, qint32 baud);

    // A main unit with two slot modules and some live values, for trying the program.
    void loadDemoAnalyser();

private:
    QByteArray answerFrame(const QByteArray& frame, qint32 baud);
    QByteArray answerModule(SimModule& module, bool mainUnit, const QByteArray& frame);

    mutable QMutex mutex_;
    std::map<std::uint8_t, SimAnalyser> analysers_;
    SimFaults faults_;
    QList<QByteArray> received_;
};

// Wire time of n bytes at a baud rate with 10 bits a byte (8N1).
qint64 wireMicros(qsizetype bytes, qint32 baud);

} // namespace sim
