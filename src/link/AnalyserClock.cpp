#include "link/AnalyserClock.h"

#include "core/AppState.h"
#include "core/Encodings.h"
#include "core/Prompter.h"
#include "link/CommandLayer.h"
#include "link/LinkState.h"
#include "link/PointerScope.h"

#include <QApplication>

#include <cstdlib>

namespace modMain {

namespace {

// The PC clock as the packed BCD bytes ss, nn, hh, dd, mm, yy.
std::array<std::uint8_t, 6> pcClockBcd() {
    const QDateTime now = PcClock()();
    const int parts[6] = {now.time().second(), now.time().minute(), now.time().hour(),
                          now.date().day(),    now.date().month(),  now.date().year() % 100};
    std::array<std::uint8_t, 6> bcd{};
    for (int i = 0; i < 6; ++i)
        bcd[i] = DigitsToBcd(parts[i]).value_or(0);
    return bcd;
}

// Answer bytes 2, 3, 4 of a main unit's clock read (memory type 3) at address 0 or 4.
bool readClockCell(std::uint8_t cell, QString& first, QString& second, QString& third) {
    LinkState& s = linkState();
    modRozkazy::SendCommand(s.DeviceAddress, modRozkazy::CmdReadCell, cell, 0, 3, 0, 0, 0, true, 3);
    if (s.NoAnswer)
        return false;
    first = FormatBcd(s.Answer[2]);
    second = FormatBcd(s.Answer[3]);
    third = FormatBcd(s.Answer[4]);
    return true;
}

} // namespace

int AnalyserClockReading::timeNumber() const {
    return hours.toInt() * 10000 + minutes.toInt() * 100 + seconds.toInt();
}

bool ClockDiffers(const AnalyserClockReading& analyser, const QDateTime& pc) {
    const QTime t = pc.time();
    const int pcTime = t.hour() * 10000 + t.minute() * 100 + t.second();
    return analyser.date != pc.date().toString(QStringLiteral("ddMMyy")) ||
           std::abs(analyser.timeNumber() - pcTime) > 100;
}

void CheckAnalyserClock() {
    LinkState& s = linkState();
    ComputeDeviceAddress();
    AnalyserClockReading clock;
    // A clock that did not answer is not offered for setting.
    if (!readClockCell(0, clock.seconds, clock.minutes, clock.hours) ||
        !readClockCell(4, clock.day, clock.month, clock.year))
        return;
    clock.date = clock.day + clock.month + clock.year;
    if (!ClockDiffers(clock, PcClock()()))
        return;

    PointerScope pointer(Qt::ArrowCursor);
    QApplication::beep();
    const QString title = DictText(QStringLiteral("TxtMsg_012"));
    // A clock that was never set reads 01.01.01 00:00:05: shown, but not set from here, so the box
    // says so rather than asking.
    if (clock.date == u"010101" && clock.hours + clock.minutes + clock.seconds == u"000005") {
        prompter().message(Prompter::Icon::Information, title, DictText(QStringLiteral("TxtMsg_011a")),
                           Prompter::Buttons::OkCancel);
        return;
    }
    const QString text = DictText(QStringLiteral("TxtMsg_011"));
    const QString shown = QStringLiteral("%1: %2:%3:%4 %5/%6/%7")
                              .arg(title, clock.hours, clock.minutes, clock.seconds, clock.day, clock.month)
                              .arg(2000 + clock.year.toInt());
    if (prompter().message(Prompter::Icon::Question, shown, text, Prompter::Buttons::OkCancel) !=
        Prompter::Reply::Ok)
        return;
    const auto bcd = pcClockBcd();
    modRozkazy::SendCommand(s.DeviceAddress, modRozkazy::CmdSetClock, bcd[0], bcd[1], bcd[2], bcd[3], bcd[4],
                            bcd[5], false, 3);
}

void SyncDkmClock() {
    const LinkState& s = linkState();
    // Operation 17 reads area 2, one row: the module's clock.
    modRozkazy::SendCommand(17, modRozkazy::CmdDkm, 0, 0, 2, 1, 0, 0, false, 3, 16);
    if (s.NoAnswer)
        return;
    const auto bcd = pcClockBcd();
    modRozkazy::SendCommand(22, modRozkazy::CmdDkm, bcd[0], bcd[1], bcd[2], bcd[3], bcd[4], bcd[5], false, 3);
}

std::function<QDateTime()>& PcClock() {
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

} // namespace modMain
