#pragma once

#include "link/DkmOperations.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The display/recorder module's operations the window uses (command 13, warnings suppressed,
// three tries), and its screen as a picture. No widget here.
namespace dkm {

struct Identity {
    int major = 0;
    int minor = 0;
    int patch = 0;
    bool recording = false;
    bool readOnly = false;
};
// Operation 9; nullopt when the module did not answer.
std::optional<Identity> Identify();
// "Firmware version: 2.1.7", or with "---" when unanswered.
QString VersionText(const std::optional<Identity>& identity);

// The screen: 2048 bytes, or nullopt when the answer was missing or short.
std::optional<QByteArray> ReadScreen();
// 128 x 128 dots: background RGB(191, 255, 191), a set bit black; bit 7 of byte 16 y + x is the
// dot (8 x, y). A screen of another length draws nothing but the background.
QImage DrawScreen(const QByteArray& screen);
constexpr QRgb Background = 0xFFBFFFBF;

// Recording (204 on, 51 off) or storage mode (85 read-only, 170 read-write): true when the
// module echoed the value, so that the window changes only on its word.
bool SetRecording(bool on);
bool SetReadOnly(bool readOnly);

// One answer of the format operation (the same frame starts and polls it).
struct FormatAnswer {
    int state = 255;
    int count = 0;
};
// Operation 23; an unanswered one reads as all 255s, which is no known state.
FormatAnswer FormatStep();

// The progress of a format as its answers come: a stalled count, an unknown state or no answer
// fails it. A running state before any started one takes its count as the maximum.
class FormatProgress {
public:
    enum class Step { Going, Failed, Finished };
    Step feed(const FormatAnswer& answer);
    int maximum() const { return maximum_; }
    int value() const { return value_; }

private:
    bool started_ = false;
    int maximum_ = 0;
    int value_ = 0;
};

// Operation 32 with the programming word; true when the module answered with its code.
bool EnterProgramming();

} // namespace dkm
