/*
 * Plays the display/recorder module's side of the command-13 operations. Byte 1 of a frame selects
 * the operation, and its effect stays in the SimDkmModule, which later frames and the calling test
 * share. Except for the raw screen, answers are eight-byte frames made by one helper.
 */
#include "SimDkmModule.h"

#include "SimModule.h"
#include "link/DkmOperations.h"

#include <algorithm>

namespace sim {

namespace {

QByteArray answer(std::uint8_t op, std::uint8_t b2 = 0, std::uint8_t b3 = 0, std::uint8_t b4 = 0,
                  std::uint8_t b5 = 0, std::uint8_t b6 = 0) {
    QByteArray out;
    for (std::uint8_t b : {std::uint8_t(13), op, b2, b3, b4, b5, b6, std::uint8_t(0)})
        out.append(char(b));
    return out;
}

// The same request starts and polls. An undisturbed run answers 500 (state 1), then 375, 250 and
// 125 (state 2), then state 4; the request after that starts a new run.
QByteArray formatAnswer(SimDkmModule& d) {
    constexpr int Total = 500, Step = 125;
    // Scripted answers leave formatRemaining alone, so a run in progress resumes where it was.
    if (!d.formatAnswers.empty()) {
        const auto [state, count] = d.formatAnswers.front();
        d.formatAnswers.pop_front();
        return answer(dkmop::Format, state, std::uint8_t(count), std::uint8_t(count >> 8));
    }
    if (d.formatRemaining < 0) {
        d.formatRemaining = Total;
        return answer(dkmop::Format, 1, std::uint8_t(Total), std::uint8_t(Total >> 8));
    }
    // The count stops at the first step at or below formatStallAt: 300 gives 375, 250, 250 and so
    // on without finishing, while 0 still finishes.
    if (d.formatStallAt < 0 || d.formatRemaining > d.formatStallAt)
        d.formatRemaining = std::max(0, d.formatRemaining - Step);
    if (d.formatRemaining == 0) {
        d.formatRemaining = -1;
        return answer(dkmop::Format, 4);
    }
    return answer(dkmop::Format, 2, std::uint8_t(d.formatRemaining), std::uint8_t(d.formatRemaining >> 8));
}

void setPixel(SimDkmModule& d, int x, int y) {
    // Pixel (10, 20) is bit 0x20 of byte 321. Coordinates are not checked and must lie within
    // 0..127.
    d.screen[16 * y + x / 8] = char(std::uint8_t(d.screen.at(16 * y + x / 8)) | (0x80 >> (x % 8)));
}

} // namespace

// Byte 0 is not examined, so the caller must pass command-13 frames only.
std::optional<QByteArray> answerDkmModule(SimDkmModule& d, const std::uint8_t firmware[2],
                                          const QByteArray& frame) {
    const std::uint8_t b2 = frameByte(frame, 2);
    switch (frameByte(frame, 1)) {
    case dkmop::Identify:
        return answer(dkmop::Identify, 0, firmware[0], firmware[1], d.firmwarePatch,
                      std::uint8_t((d.recording ? 1 : 0) | (d.readOnly ? 2 : 0)));
    case dkmop::Read:
        if (frameByte(frame, 4) != 0 || frameByte(frame, 5) != dkmop::ScreenSide)
            return std::nullopt;
        return d.screen;
    case dkmop::Format:
        return formatAnswer(d);
    case dkmop::Recording:
        // An unknown value is answered with 0 in byte 2 and leaves the state unchanged.
        if (b2 != dkmop::RecordingOn && b2 != dkmop::RecordingOff)
            return answer(dkmop::Recording);
        d.recording = b2 == dkmop::RecordingOn;
        return answer(dkmop::Recording, b2);
    case dkmop::StorageMode:
        if (b2 != dkmop::StorageReadOnly && b2 != dkmop::StorageReadWrite)
            return answer(dkmop::StorageMode);
        d.readOnly = b2 == dkmop::StorageReadOnly;
        return answer(dkmop::StorageMode, b2);
    case dkmop::Program:
        // All four bytes, 2 to 5 of the frame, must match before programming is set; nothing here
        // clears it again.
        for (int i = 0; i < 4; ++i)
            if (frameByte(frame, 2 + i) != dkmop::ProgramWord[std::size_t(i)])
                return answer(0);
        d.programming = true;
        return answer(dkmop::Program);
    default:
        return std::nullopt;
    }
}

void loadDemoScreen(SimDkmModule& d) {
    d.screen.fill('\0');
    for (int i = 0; i < dkmop::ScreenSide; ++i) {
        setPixel(d, i, 0);
        setPixel(d, i, dkmop::ScreenSide - 1);
        setPixel(d, 0, i);
        setPixel(d, dkmop::ScreenSide - 1, i);
    }
    for (int y = 20; y < 30; ++y)
        for (int x = 10; x < 100; ++x)
            setPixel(d, x, y);
    // Tiles of 5 x 5 pixels, dark where the tile column and row add up to an even number.
    for (int y = 50; y < 90; ++y)
        for (int x = 40; x < 80; ++x)
            if ((x / 5 + y / 5) % 2 == 0)
                setPixel(d, x, y);
}

} // namespace sim
