/*
 * Reads the thermostat pages and appends measurements to a CSV file. CzytajTermostat fetches the
 * raw bytes of one page, DecodeThermostatPage spreads them over the fields of a ThermostatValues,
 * and AppendNewerRecording writes those fields with the channel readings as one line. Fields keep
 * their former content until their page is decoded again, so a caller that reuses the structure
 * keeps the last known values when a page goes unanswered.
 */
#include "ir/newer/NewerIrLive.h"

#include "core/AppState.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/Commands.h"
#include "link/LinkState.h"

#include <QFile>
#include <QFileInfo>

namespace ir {

namespace {

// Low byte first: 16 followed by 39 is 16 + 256 x 39 = 10000.
int answerWord(const std::array<std::uint8_t, 6>& a, int first) {
    return a[std::size_t(first)] + 256 * a[std::size_t(first + 1)];
}

QString hundredths(int value) {
    // Formats with a point whatever the system locale, so 2550 gives "25.50".
    return QString::number(value / 100.0, 'f', 2);
}

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// A box's text as a bare number; 0 when it holds none.
QString number(const QString& text) {
    return QString::number(modMain::NumberBoxValue(text).value_or(0), 'g', 15);
}

} // namespace

std::optional<std::array<std::uint8_t, 6>> CzytajTermostat(int page) {
    modRozkazy::ReadCell(page, 3);
    const LinkState& s = linkState();
    if (s.NoAnswer)
        return std::nullopt;
    std::array<std::uint8_t, 6> a{};
    // Element 0 of the answer is skipped; the data start at element 1. Copying them out keeps the
    // page intact when a later command changes the shared answer.
    for (std::size_t k = 0; k < a.size(); ++k)
        a[k] = s.Answer[k + 1];
    return a;
}

void DecodeThermostatPage(int page, const std::array<std::uint8_t, 6>& a, ThermostatValues& into) {
    // A page touches only its own fields, and an unknown page changes nothing. Signed words are
    // sent with 32768 added: on page 0 a first word of 35318 means 2550, shown as "25.50". On page
    // 10 a single byte comes first, so its word starts at the odd index 1.
    switch (page) {
    case 0:
        into.TargetTintX = hundredths(answerWord(a, 0) - 32768);
        into.SelfHeating = hundredths(answerWord(a, 2));
        into.KPA = answerWord(a, 4);
        break;
    case 6:
        into.KPB = answerWord(a, 0);
        into.KD = answerWord(a, 2);
        break;
    case 10:
        into.PowAVRTime = a[0];
        into.TargetTint = hundredths(answerWord(a, 1) - 32768);
        break;
    case 29:
        into.PCorrection = answerWord(a, 0) - 32768;
        into.DCorrection = answerWord(a, 2) - 32768;
        into.HeaterPWM = answerWord(a, 4);
        break;
    case 35:
        into.BasePower = answerWord(a, 0) - 32768;
        break;
    default:
        break;
    }
}

QString NewerRecordingName() {
    return QStringLiteral("Recording.csv");
}

bool AppendNewerRecording(const QString& folder, const NewerRecordingLine& line) {
    QFile file(folder + u'/' + NewerRecordingName());
    // This must be found out before the file is opened, because opening for append creates it and
    // the header would then never be written.
    const bool isNew = !QFileInfo::exists(file.fileName());
    QStringList lines;
    if (isNew) {
        QStringList names;
        for (const char* name : {"X1 [uV]", "X2 [uV]", "Concentration", "Unit", "Temperature", "NTC1", "NTC2",
                                 "TargetTintX", "SelfHeating", "KPA", "KPB", "KD", "PowAVRTime", "TargetTint",
                                 "PCorrection", "DCorrection", "HeaterPWM", "BasePower", "Time"})
            names << quoted(QString::fromLatin1(name));
        lines << names.join(u',') << quoted(QStringLiteral("----------"));
    }
    const ThermostatValues& t = line.thermostat;
    // The order must match the column names above, one field for each name. Texts are quoted so
    // that a comma inside one does not split the column; bare numbers are formatted with a point
    // and need no quotes.
    const QStringList fields{number(line.ch1),
                             number(line.ch2),
                             quoted(line.concentration),
                             quoted(line.unit),
                             quoted(line.temperature),
                             quoted(line.temperature),
                             quoted(line.ntc2),
                             quoted(t.TargetTintX),
                             quoted(t.SelfHeating),
                             QString::number(t.KPA),
                             QString::number(t.KPB),
                             QString::number(t.KD),
                             QString::number(t.PowAVRTime),
                             quoted(t.TargetTint),
                             QString::number(t.PCorrection),
                             QString::number(t.DCorrection),
                             QString::number(t.HeaterPWM),
                             QString::number(t.BasePower),
                             quoted(line.time.toString(QStringLiteral("hh:mm:ss")))};
    lines << fields.join(u',');
    // The closing line break lets the next call start on a fresh line. For a new file the header
    // and the first record go out in the same write.
    const QByteArray bytes = (lines.join(u'\n') + u'\n').toUtf8();
    // The flush pushes buffered data out now, so that a full disk, for example, is reported here
    // and not lost when the file closes on return.
    if (!file.open(QIODevice::Append | QIODevice::Text) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        prompter().error(modMain::DefaultTitle(), modMain::DictText(QStringLiteral("TxtMsg_p_064")) +
                                                      QString::number(int(file.error())) + u' ' +
                                                      file.errorString());
        return false;
    }
    return true;
}

} // namespace ir
