#include "link/CommandLayer.h"

#include "core/CoreState.h"
#include "core/ProgramEnd.h"
#include "core/Prompter.h"
#include "core/Waits.h"
#include "link/AnswerEcho.h"
#include "link/FrameLog.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/Transport.h"

#include <QElapsedTimer>

#include <algorithm>
#include <optional>

namespace modRozkazy {

namespace {

// The longest a single wait may take even if the command timer were stopped meanwhile.
std::chrono::milliseconds waitCeiling(int tickMs, int ticks) {
    return std::chrono::milliseconds(qint64(tickMs) * (ticks + 2) + 1000);
}

QByteArray buildFrame(std::uint8_t address, std::uint8_t command, const std::uint8_t (&bytes)[6],
                      int frameLength, bool tunnel) {
    QByteArray frame;
    if (tunnel) {
        for (std::uint8_t b : {std::uint8_t(CmdTunnel), std::uint8_t(9), std::uint8_t(0), command, address,
                               bytes[0], bytes[1], bytes[2]})
            frame.append(char(b));
        return frame;
    }
    frame.reserve(frameLength);
    frame.append(char(command));
    frame.append(char(address));
    for (int i = 0; i < 6 && frame.size() < frameLength; ++i)
        frame.append(char(bytes[i]));
    return frame;
}

void copyToAnswer(const QByteArray& bytes, qsizetype from, int count) {
    auto& answer = linkState().Answer;
    for (int i = 0; i < count && i < 8 && from + i < bytes.size(); ++i)
        answer[i] = std::uint8_t(bytes.at(from + i));
}

QByteArray answerBytes(int count) {
    const auto& answer = linkState().Answer;
    return QByteArray(reinterpret_cast<const char*>(answer.data()), std::min(count, 8));
}

void warnOfWrongEcho(bool suppressWarning) {
    if (!suppressWarning && coreState().ServiceMode)
        prompter().warning(QStringLiteral("Rozkaz"),
                           QStringLiteral("Otrzymales zla odpowiedz - nie zgadza sie zwrotny kod rozkazu!"));
}

// Opens TcpData to the answer of the command that waits, up to a bound, for as long as it lives.
class TcpGathering {
public:
    explicit TcpGathering(qsizetype limit) {
        linkState().TcpGatherLimit = limit;
        linkState().TcpOverflow = false;
    }
    ~TcpGathering() { linkState().TcpGatherLimit = 0; }
    TcpGathering(const TcpGathering&) = delete;
    TcpGathering& operator=(const TcpGathering&) = delete;
};

// One exchange over TCP: one try. The answer may run a little longer than expected; the tunnel
// prefix stays in front of it.
void exchangeTcp(const QByteArray& frame, std::uint8_t command, int expected, bool tunnel, bool echoed,
                 bool suppressWarning) {
    LinkState& s = linkState();
    s.NoAnswer = true;
    // A dropped link fails every command until the user connects again.
    if (s.TcpLinkLost)
        return;
    if (!SendTcpFrame(frame)) {
        linkIo().loseTcpLink();
        return;
    }
    const TcpGathering gathering((tunnel ? expected + 3 : expected) + TcpAnswerSlack);
    frameLog().logRequest(frame);
    s.CommandTicks = 0;
    linkIo().startCommandTimer(s.TcpTickMs);
    constexpr int tcpTickLimit = 4;
    // Bytes are gathered over arrivals until the whole answer is there.
    const bool complete = modMain::WaitUntil(
        [&s, expected] {
            return s.TcpData.size() >= expected || s.TcpOverflow || s.TcpLinkLost ||
                   s.CommandTicks > tcpTickLimit;
        },
        waitCeiling(s.TcpTickMs, tcpTickLimit + 1));
    if (!complete || s.TcpLinkLost || s.TcpOverflow || s.TcpData.size() < expected)
        return;
    if (expected <= 8) {
        copyToAnswer(s.TcpData, 0, expected);
        frameLog().logTcpAnswer(expected, answerBytes(expected));
    }
    if (echoed && std::uint8_t(s.TcpData.at(0)) != command) {
        s.Answer.fill(255);
        warnOfWrongEcho(suppressWarning);
        return;
    }
    s.NoAnswer = false;
    s.RawAnswer = s.TcpData;
}

enum class SerialOutcome { Answered, TimedOut, TooManyBytes, LineLost };

// Before the next serial request the line must fall quiet for gapMs, counted from now.
void oweQuiet(int gapMs) {
    LinkState& s = linkState();
    s.QuietOwedMs = gapMs;
    s.QuietOwedSince.start();
}

// Owed after an answer taken on a retry that followed a time-out: that answer may be an
// earlier try's, late, and this try's own answer may still come as late as a timed-out try's
// may, so the quiet gap counts from this try's time-out, or from now when that has passed.
void oweQuietAfterRetryAnswer(int tryTimeoutMs, const QElapsedTimer& sentAt) {
    oweQuiet(tryTimeoutMs + int(std::max<qint64>(0, tryTimeoutMs - sentAt.elapsed())));
}

// Lets the line fall quiet for what is owed, dropping every byte that comes meanwhile: the
// wait lets events run and ends only after no byte came for the whole gap. False when
// bytes kept coming for QuietBoundGaps gaps (a stream without end); nothing may be sent then.
bool settleQuiet() {
    LinkState& s = linkState();
    if (s.QuietOwedMs <= 0)
        return true;
    SerialLine& line = linkIo().line();
    const qint64 gap = s.QuietOwedMs;
    const qint64 bound = gap * QuietBoundGaps;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        line.clearInput();
        // A closed line has nothing to hear; the next write finds it gone.
        if (!line.isOpen())
            break;
        const qint64 quietFor = std::min(s.QuietOwedSince.elapsed(), line.msSinceLastArrival());
        if (quietFor >= gap)
            break;
        if (waited.elapsed() >= bound)
            return false;
        const qint64 wait = std::min(gap - quietFor, bound - waited.elapsed());
        modMain::WaitUntil([&line] { return !line.isOpen() || line.bytesAvailable() > 0; },
                           std::chrono::milliseconds(std::max<qint64>(wait, 1)));
    }
    s.QuietOwedMs = 0;
    return true;
}

// While a serial command runs, the line holds a little more than the answer (one byte more
// already ends the command); afterwards it drops what came and holds its idle amount again.
class SerialInputScope {
public:
    SerialInputScope(SerialLine& line, qint64 limit) : line_(line) { line_.setInputLimit(limit); }
    ~SerialInputScope() {
        line_.setInputLimit(SerialLine::IdleInputLimit);
        line_.clearInput();
    }
    SerialInputScope(const SerialInputScope&) = delete;
    SerialInputScope& operator=(const SerialInputScope&) = delete;

private:
    SerialLine& line_;
};

// Waits for e bytes on the serial line; ends as soon as they are there.
SerialOutcome waitSerial(qsizetype expected) {
    LinkState& s = linkState();
    SerialLine& line = linkIo().line();
    const auto state = [&]() {
        if (!line.isOpen())
            return SerialOutcome::LineLost;
        const qsizetype n = line.bytesAvailable();
        if (n > expected)
            return SerialOutcome::TooManyBytes;
        if (n == expected)
            return SerialOutcome::Answered;
        return SerialOutcome::TimedOut;
    };
    modMain::WaitUntil([&] { return state() != SerialOutcome::TimedOut || s.CommandTicks >= s.TickLimit; },
                       waitCeiling(s.CommandTickMs, s.TickLimit));
    return state();
}

} // namespace

void SendCommand(std::uint8_t address, std::uint8_t command, std::uint8_t byte2, std::uint8_t byte3,
                 std::uint8_t byte4, std::uint8_t byte5, std::uint8_t byte6, std::uint8_t byte7,
                 bool suppressWarning, std::uint8_t tries, int answerLength, int frameLength, bool tunnel,
                 bool rawFrame) {
    LinkState& s = linkState();
    if (s.CommandInProgress) {
        s.NoAnswer = true;
        s.CommandRefused = true;
        ++s.RefusedCommands;
        return;
    }
    if (modMain::ProgramEnding()) {
        s.NoAnswer = true;
        return;
    }
    s.CommandInProgress = true;
    s.CommandRefused = false;
    struct EndOfCommand {
        ~EndOfCommand() {
            linkIo().stopCommandTimer();
            linkState().TcpSendLock = false;
            linkState().CommandInProgress = false;
            // A command turned away during this one's wait does not speak for this one.
            linkState().CommandRefused = false;
        }
    } endOfCommand;

    s.TickLimit = answerLength > 1024 ? 6 : tunnel ? 10 : 2;
    if (tries == 0)
        tries = 2;
    const int expected = answerLength < 1 ? (command == CmdReadMemoryPage ? 256 : 8) : answerLength;

    // Over TCP the serial port is left alone.
    if (!s.TcpMode && !modMain::OpenSerialPort(false)) {
        s.NoAnswer = true;
        return;
    }
    SerialLine& line = linkIo().line();
    s.RawAnswer.reset();

    const std::uint8_t params[6] = {byte2, byte3, byte4, byte5, byte6, byte7};
    const QByteArray frame = buildFrame(address, command, params, frameLength, tunnel);
    const qsizetype serialExpected = tunnel ? expected + 3 : expected;
    const bool echoed = AnswerCarriesEcho(command, expected, frameLength, tunnel, rawFrame);
    // One try's time-out on this path (serial, long answers, tunnel): the quiet gap it owes.
    const int tryTimeoutMs = s.TickLimit * s.CommandTickMs;

    std::optional<SerialInputScope> serialInput;
    if (!s.TcpMode) {
        serialInput.emplace(line, serialExpected + 1);
        // A late answer to an earlier command may still be on its way.
        if (!settleQuiet()) {
            s.NoAnswer = true;
            s.Answer.fill(255);
            return;
        }
    }

    bool timedOut = false; // a try of this command went unanswered
    QElapsedTimer sentAt;  // this try's request
    for (int attempt = 1; attempt <= tries; ++attempt) {
        s.NoAnswer = false;
        s.CommandTicks = 0;
        s.Answer.fill(255);

        if (s.TcpMode) {
            exchangeTcp(frame, command, expected, tunnel, echoed, suppressWarning);
            return;
        }

        // Whatever waits now is stale: surplus or late bytes of an earlier exchange; nor
        // does a wrong answer of an earlier try stand for this one.
        s.RawAnswer.reset();
        line.clearInput();
        line.write(frame);
        sentAt.start();
        frameLog().logRequest(frame);
        linkIo().startCommandTimer(s.CommandTickMs);

        switch (waitSerial(serialExpected)) {
        case SerialOutcome::LineLost:
        case SerialOutcome::TooManyBytes: {
            const bool tooMany = line.isOpen();
            s.NoAnswer = true;
            if (tooMany)
                s.TooManyBytes = true;
            return;
        }
        case SerialOutcome::TimedOut:
            s.NoAnswer = true;
            timedOut = true;
            frameLog().logRetry(attempt);
            // Its answer may still come: the next try goes out on a quiet line only, and the
            // next command's first request after the last try's quiet.
            oweQuiet(tryTimeoutMs);
            if (attempt < tries && !settleQuiet())
                return;
            continue;
        case SerialOutcome::Answered: {
            // Another command turned away meanwhile may have set NoAnswer; this one answered.
            s.NoAnswer = false;
            s.TooManyBytes = false;
            const QByteArray received = line.readAll();
            s.RawAnswer = received;
            if (tunnel)
                copyToAnswer(received, 3, expected);
            else if (expected <= 8)
                copyToAnswer(received, 0, expected);
            frameLog().logSerialAnswer(expected <= 8 ? answerBytes(expected) : QByteArray());
            break;
        }
        }

        if (!echoed || s.Answer[0] == command) {
            if (timedOut)
                oweQuietAfterRetryAnswer(tryTimeoutMs, sentAt);
            return;
        }
        if (attempt == tries) {
            warnOfWrongEcho(suppressWarning);
            // A wrong answer is no answer: nothing of it may be taken for the command's.
            s.NoAnswer = true;
            s.Answer.fill(255);
            s.RawAnswer.reset();
            if (timedOut)
                oweQuietAfterRetryAnswer(tryTimeoutMs, sentAt);
        }
        frameLog().logRetry(attempt);
    }
}

} // namespace modRozkazy
