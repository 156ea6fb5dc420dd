/*
 * Turns one record into a CSV line and hands it, with the matching header and the serial number,
 * to the shared append routine. The nineChannels flag picks both header and line, so a column
 * added, moved or dropped in one needs the same change in the other.
 */
#include "ir/standalone/StandAloneRecording.h"

#include "core/CsvFields.h"
#include "core/NumberText.h"
#include "ir/engine/IrRecording.h"

namespace ir {

namespace {

// A box's number, bare; a box without one ("---") leaves the field empty.
QString bareNumber(const QString& box) {
    const auto value = modMain::NumberBoxValue(box);
    // Goes through single precision with 9 significant digits, so 0.1 is written as 0.100000001.
    return value ? QString::number(double(float(*value)), 'g', 9) : QString();
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString StandAloneRecordingHeader(bool nineChannels) {
    if (nineChannels)
        return csv::QuotedLine(
            {"IR (podst.)[uV]", "Norm", "Conc.",       "Unit", "IR (aux.)[uV]", "U1 (AIN3)", "U2 (AIN4)",
             "NTC1 (AIN7)",     "T1",   "NTC2 (AIN8)", "T2",   "Press (AIN6)",  "P",         "Sinus1",
             "Sinus2",          "Time", "Serial",      "COM",  "Pump",          "Valve"});
    return csv::QuotedLine(
        {"X1 [uV]", "X2 [uV]", "Concentration", "Unit", "Temperature", "Time", "Serial", "COM"});
}

QString StandAloneRecordingLine(const StandAloneRecord& r) {
    const QString time = r.time.toString(QStringLiteral("hh:mm:ss"));
    // nineChannelBoxes must hold 15 texts: with time, serial, port, pump and valve they fill the
    // header's 20 columns.
    if (r.nineChannels)
        return csv::QuotedLine(r.nineChannelBoxes + QStringList{time, r.serial}) + u',' + r.port + u',' +
               flag(r.pump) + u',' + flag(r.valve);
    // 2 bare numbers, 5 quoted texts and the port make the header's 8 columns.
    return bareNumber(r.ch1) + u',' + bareNumber(r.ch2) + u',' +
           csv::QuotedLine({r.concentration, r.unit, r.temperature, time, r.serial}) + u',' + r.port;
}

bool AppendStandAloneRecording(const StandAloneRecord& record) {
    return AppendRecordingLine(record.serial, StandAloneRecordingHeader(record.nineChannels),
                               StandAloneRecordingLine(record));
}

} // namespace ir
