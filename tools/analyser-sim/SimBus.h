#pragma once

#include "SimCpuGen2.h"
#include "SimDkmModule.h"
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

// What the demo analyser holds in a slot.
// Ir: the CO2 module of slot 1; IrCo, IrCh4: further IR modules measuring CO and CH4; IrNewer:
// the newer two-channel IR module (type 21); AnalogueInputs: the analogue-input module
// (SimAnalogueInputs.h).
enum class SlotKind { None, Ir, IrCo, IrCh4, Elch, MultiSensor, Temperature, IrNewer, AnalogueInputs };
using DemoSlots = std::array<SlotKind, 3>;

// One analyser: a main unit and up to three slot modules.
struct SimAnalyser {
    std::array<SimModule, 4> modules; // 0 main unit, 1..3 slots
    // The baud rate it answers at; 0 answers at any rate.
    qint32 baud = 0;
    // Besides its own RS485 address an analyser answers device 0, as a single one does; on a
    // bus of several their answers to device 0 run into one another.
    bool answersDeviceZero = true;
};

// The stand-alone analogue-output module: five-byte frames, directly on the line or passed on
// by the display/recorder module.
struct SimAoModule {
    bool present = false;
    bool behindDkm = false;                       // reached only through the display/recorder module's tunnel
    std::map<std::uint16_t, std::uint8_t> memory; // bytes read by command 5, written by 6
    // How it answers the locks (commands 1 and 2), on request: with their echo, not at all, or
    // with a byte 0 that is neither 1 nor 2.
    enum class LockAnswer { Echo, Silent, WrongByte0 };
    LockAnswer lockAnswer = LockAnswer::Echo;
};

// The display/recorder module (command 13, operation in byte 1; command 14 tunnels).
struct SimDkm {
    bool present = false;
    std::uint8_t firmware[2] = {3, 1};
    // Its clock: packed BCD seconds, minutes, hours, day, month, year.
    std::array<std::uint8_t, 6> clock{0x00, 0x00, 0x12, 0x01, 0x06, 0x24};
    int clockSets = 0;
    // Its screen, recording, storage, format and programming (SimDkmModule.h).
    SimDkmModule own;
};

// How the simulated line misbehaves, on request.
struct SimFaults {
    bool silent = false;
    int lateMs = 0;          // answers this much later ...
    int lateCount = -1;      // ... the next n answers; -1 every one
    bool extraByte = false;  // one byte too many
    int wrongEchoCount = 0;  // the next n answers echo a wrong command code; -1 always
    int truncateTo = -1;     // answers cut to this many bytes
    qint32 paceBaud = 0;     // answers take the wire time of request and answer at this rate
    int splitAfterBytes = 0; // answers arrive in two parts ...
    int splitGapMs = 0;      // ... this far apart
    qint32 streamBaud = 0;   // noise (NoiseByte) arrives without end at this rate, asked or not
};

// The byte the stream fault sends.
constexpr std::uint8_t NoiseByte = 0xC2;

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
// - on a main unit with a data logger (SimLogger.h) command 12 at address a answers the logger's
//   blocks a and a + 1 instead, and addresses whose two blocks pass its end get no answer (the
//   program never asks for them); a module without a logger keeps the settings-page answer;
// - command 11 asks the main unit for a measurement block's live value: [11, address, value + 32768
//   low, high, error code, 0, 0, 0]; slot modules do not answer it;
// - command 4 ("SEND CPA", a 24-bit value in bytes 2..4) is answered by the main unit with the
//   echo of its frame, so the value comes back in answer bytes 2..4; slot modules do not answer;
// - unknown command codes and unknown addresses get no answer;
// - the main unit's clock is memory type 3: cell 0 seconds, minutes, hours, cell 4 day,
//   month, year - 2000, packed BCD; command 22 sets both cells and echoes;
// - the RS485 address is byte 3 of the main unit's cell 5 (address x 16); the store command
//   moves the analyser to that address when it is 1..15, differs from its own and is free;
// - an analyser answers frames to its own RS485 address and to device 0; every analyser a frame
//   reaches answers it, one answer after the other (several on device 0: too many bytes);
// - the display/recorder module answers every command-13 frame whatever its byte 1: operation 9
//   [13, 9, 0, firmware major, firmware minor, patch, flags, 0]; 17 [13, 17, 0, 0, area, rows, ...]
//   rows x 16 bytes, its clock in bytes 0..5 of area 2, its screen in area 0; 22 sets its clock
//   and echoes; 23, 24, 25 and 32 as SimDkmModule.h says; other operations get no answer;
// - a tunnel frame [14, 9, 0, c, a, b2, b3, b4] answers [14, 9, 0] and the analogue-output
//   module's five-byte answer to [c, a, b2, b3, b4], or five 255s when none is behind it;
// - the analogue-output module answers the probe [0, ...] with [0, 0, 0, 0, 0], command 5 with
//   [5, four bytes from the address], commands 1, 2, 3 and 6 with their echo;
// - the front ends take a write or read of exactly five bytes, with nothing pending, as one
//   five-byte frame of the analogue-output module (the program writes a frame in one write).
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
    SimAoModule& aoModule() { return aoModule_; }
    SimDkm& dkm() { return dkm_; }
    // The analyser at an RS485 address, with that address in its cell 5.
    SimAnalyser& placeOnBus(std::uint8_t rs485Address);
    // Answers given in place of the modules' own, for frames the script knows; an empty
    // array is silence, nullopt lets the modules answer.
    std::function<std::optional<QByteArray>(const QByteArray& frame)> script;
    QMutex& mutex() { return mutex_; }

    // Every frame received, in order.
    QList<QByteArray> received() const;
    void clearReceived();

    // The answer to one frame heard at the given baud rate (0 = any).
    SimReply respond(const QByteArray& frame, qint32 baud);

    // A main unit with slot modules and some live values, for trying the program: a generation
    // III CPU of the given type (230; 144 and 152 are its variants) and, by default, the IR
    // module in slot 1 and the electrochemical module in slot 2. Type 245 is a generation II CPU
    // built with `cpu2`; type 29 a main unit with a pressure channel and no slots.
    void loadDemoAnalyser(std::uint8_t cpuType = 230,
                          DemoSlots kinds = {SlotKind::Ir, SlotKind::Elch, SlotKind::IrCo},
                          CpuGen2Options cpu2 = {});

private:
    QByteArray answerFrame(const QByteArray& frame, qint32 baud);
    QByteArray answerModule(SimModule& module, bool mainUnit, const QByteArray& frame);
    QByteArray answerCommonCommand(SimModule& module, bool mainUnit, const QByteArray& frame);
    QByteArray answerAnalysers(const QByteArray& frame, qint32 baud);
    QByteArray answerDkm(const QByteArray& frame);
    QByteArray answerAoModule(const QByteArray& frame);
    void followAddressChange(std::uint8_t rs485Address);

    mutable QMutex mutex_;
    std::map<std::uint8_t, SimAnalyser> analysers_;
    SimFaults faults_;
    SimAoModule aoModule_;
    SimDkm dkm_;
    QList<QByteArray> received_;
};

// Wire time of n bytes at a baud rate with 10 bits a byte (8N1).
qint64 wireMicros(qsizetype bytes, qint32 baud);

} // namespace sim
