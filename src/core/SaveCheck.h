#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a settings window says after a save that wrote the analyser and read it back. A main
// unit's answer to a write carries no refusal, so only the read after the save shows whether the
// analyser kept a value; a value it did not keep is never reported as saved.
namespace savecheck {

// Every save of the program that writes the analyser and says what it kept. Each reports through
// ShowSaveResult under its own name, so that one table of tests reaches every one of them.
enum class Save {
    MainSettings,
    Relays,
    ReportFields,
    CycleSettings,
    CycleDefaults,
    AnalogueOutputs,
    AnalogueOutputCalibration,
    AnalogueInputs,
    AnalogueInputKind,
    Displays,
    RecorderDisplays,
    DriftTable,
    PressureCompensation,
    Rs485Address,
    // Not a save: how many there are.
    Count
};

// What the last save said: which save, whether it ran to its end and what it did not keep.
struct Verdict {
    Save save;
    bool ranToEnd = false;
    QStringList notKept;
};
// The last verdict of this run; nothing before the first save.
std::optional<Verdict>& LastVerdict();

// Whether the read after a save shows the value as it was sent; a read that went unanswered
// confirms nothing.
template <typename T> bool Kept(const T& sent, const std::optional<T>& readBack) {
    return readBack.has_value() && *readBack == sent;
}

// A control's caption as the name of its setting in a message: trimmed, without the colon that
// ends a label.
QString NameOfCaption(const QString& caption);

// The message after a save: empty when the save ran to its end and every setting was kept;
// otherwise "TxtMsg_049" when it stopped, then the settings not kept, one a line, after
// "Txt_SettingsNotKept". A name given twice is listed once.
QString ProblemText(bool ranToEnd, const QStringList& notKept);

// The box after a save and its read-back: the text of successKey as information when nothing is
// wrong (no box when successKey is null), else ProblemText as an error. The verdict is kept as
// the last one.
void ShowSaveResult(Save save, const QString& title, bool ranToEnd, const QStringList& notKept,
                    const char* successKey);

} // namespace savecheck
