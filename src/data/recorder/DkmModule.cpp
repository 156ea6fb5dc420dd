/*
 * Runs the module's operations as single exchanges over the link and turns the replies into
 * values. An operation sends its frame through send() and then reads the reply from the shared
 * linkState(), so the reply has to be taken before another command goes out. VersionText(),
 * DrawScreen() and FormatProgress do not touch the link. A format is driven by handing each
 * FormatStep() result to feed() for as long as that returns Going.
 */
#include "data/recorder/DkmModule.h"

#include "link/CommandLayer.h"
#include "link/LinkState.h"

#include <algorithm>

namespace dkm {

namespace {

constexpr std::uint8_t Tries = 3;

// Frame [13, op, b2..b7]; true when an answer came.
bool send(std::uint8_t op, std::uint8_t b2 = 0, std::uint8_t b3 = 0, std::uint8_t b4 = 0, std::uint8_t b5 = 0,
          int answerLength = 8) {
    modRozkazy::SendCommand(op, modRozkazy::CmdDkm, b2, b3, b4, b5, 0, 0, true, Tries, answerLength);
    return !linkState().NoAnswer;
}

// An answer alone is not enough: byte 2 must repeat the value sent, or the setting counts as
// unchanged.
bool echoed(std::uint8_t op, std::uint8_t value) {
    return send(op, value) && linkState().Answer[2] == value;
}

} // namespace

std::optional<Identity> Identify() {
    if (!send(dkmop::Identify))
        return std::nullopt;
    const auto& a = linkState().Answer;
    // Byte 6 holds two flags, bit 0 for recording and bit 1 for read-only, so a 2 there means
    // read-only and not recording.
    return Identity{a[3], a[4], a[5], (a[6] & 1) != 0, (a[6] & 2) != 0};
}

QString VersionText(const std::optional<Identity>& identity) {
    const QString version =
        identity ? QStringLiteral("%1.%2.%3").arg(identity->major).arg(identity->minor).arg(identity->patch)
                 : QStringLiteral("---");
    return QStringLiteral("Firmware version: ") + version;
}

std::optional<QByteArray> ReadScreen() {
    if (!send(dkmop::Read, 0, 0, 0, dkmop::ScreenSide, dkmop::ScreenBytes))
        return std::nullopt;
    const auto& raw = linkState().RawAnswer;
    if (!raw || raw->size() < dkmop::ScreenBytes)
        return std::nullopt;
    return raw->left(dkmop::ScreenBytes);
}

QImage DrawScreen(const QByteArray& screen) {
    QImage image(dkmop::ScreenSide, dkmop::ScreenSide, QImage::Format_RGB32);
    image.fill(Background);
    if (screen.size() != dkmop::ScreenBytes)
        return image;
    const QRgb dark = qRgb(0, 0, 0);
    for (int y = 0; y < dkmop::ScreenSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < 16; ++x) {
            const auto byte = std::uint8_t(screen.at(16 * y + x));
            if (byte == 0)
                continue;
            // Bit 7 is the leftmost dot: for x = 3 it lands on 8 * 3 + 7 - 7 = 24, and bit 0 on
            // 31.
            for (int n = 7; n >= 0; --n)
                if (byte & (1 << n))
                    line[8 * x + 7 - n] = dark;
        }
    }
    return image;
}

bool SetRecording(bool on) {
    return echoed(dkmop::Recording, on ? dkmop::RecordingOn : dkmop::RecordingOff);
}

bool SetReadOnly(bool readOnly) {
    return echoed(dkmop::StorageMode, readOnly ? dkmop::StorageReadOnly : dkmop::StorageReadWrite);
}

FormatAnswer FormatStep() {
    send(dkmop::Format);
    const auto& a = linkState().Answer;
    // The count comes low byte first: 44 and 1 give 44 + 256 * 1 = 300.
    return {a[2], a[3] + 256 * a[4]};
}

FormatProgress::Step FormatProgress::feed(const FormatAnswer& a) {
    switch (a.state) {
    case 0:
    case 1:
        started_ = true;
        maximum_ = a.count;
        value_ = 0;
        return Step::Going;
    case 2:
    case 3: {
        if (!started_) {
            // Joined while running: what is left is all the bar can know of.
            started_ = true;
            maximum_ = a.count;
            value_ = 0;
            return Step::Going;
        }
        // The module reports what is left, so with a maximum of 300 a count of 290 gives 10; the
        // same count again gives 10 once more and fails as stalled.
        const int next = maximum_ - a.count;
        if (next == value_)
            return Step::Failed;
        // A count above the maximum would give a negative value, which is held at 0.
        value_ = std::clamp(next, 0, maximum_);
        return Step::Going;
    }
    case 4:
        value_ = maximum_;
        return Step::Finished;
    default:
        return Step::Failed;
    }
}

bool EnterProgramming() {
    const auto& w = dkmop::ProgramWord;
    return send(dkmop::Program, w[0], w[1], w[2], w[3]) && linkState().Answer[1] == dkmop::Program;
}

} // namespace dkm
