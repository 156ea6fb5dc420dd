#pragma once

#include "settings/MainSettingsValues.h"

#include <vector>

// Reading and saving the main settings of the main unit at DeviceAddress (Slot 0), without a
// window: the editor's read into its settings pairs and its save sequence.
namespace modSettings {

// Reads every main setting into both copies (copy 0 for the copy-0 settings) in the analyser's
// order. False when a guarded read got no answer (the read stops there) or the blow-back time,
// read last, did not answer. values.ReadComplete tells whether every value the save writes
// back was answered.
bool ReadMainSettings(MainSettingsValues& values);

// One element of a setting (element 0 of a single one).
struct SettingElement {
    Setting setting;
    int element = 0;
    bool operator==(const SettingElement&) const = default;
};

struct SaveOutcome {
    enum class Result {
        Saved,
        Offline,         // the analyser was already offline: nothing written
        ReadIncomplete,  // the last read missed values the save writes: nothing written
        ValueDoesNotFit, // a value does not fit its bytes: nothing written
        WriteUnanswered, // a guarded write got no answer: the save stopped there
    };
    Result result = Result::Saved;
    Setting setting = Setting::FuelName; // ValueDoesNotFit
    int element = 0;                     // ValueDoesNotFit
    int cell = -1;                       // WriteUnanswered
    // Elements whose write went unanswered where the save carries on (the writes it does not
    // guard), in the order sent.
    std::vector<SettingElement> unanswered{};

    bool saved() const { return result == Result::Saved; }
    // Whether anything may have reached the analyser.
    bool wroteAnything() const { return result == Result::Saved || result == Result::WriteUnanswered; }
};

// Writes copy 1 of every setting in the analyser's order; no store command, except the one an
// RS485 address change in RS485 mode sends at once to the old address.
SaveOutcome WriteMainSettings(MainSettingsValues& values);

// The elements a save sent (or would have sent, had it not stopped) that the analyser does not
// hold as sent, in the table's order: those whose unanswered write the save carried on after,
// and those that `reread`, the read after the save, shows otherwise or did not get. `sent` holds
// the values as the save left them (copy 1 as written). Compared as they travel: each element
// decoded from its cell as read, the fuel name as the Windows-1250 bytes it was sent as, the RS485
// address as read at the new address. Left out: the settings-file values and the cells a mini
// analyser changes by itself.
std::vector<SettingElement> SettingsNotKept(const MainSettingsValues& sent, const SaveOutcome& outcome,
                                            const MainSettingsValues& reread);

// Whether the save writes a row's elements (the first writtenCount) on this device; the fuel name
// goes out as text chunks and is not counted here.
bool SavedBy(const SettingRow& row, const MainSettingsValues& values);

// The first value the save would write that does not fit its bytes; Saved when all fit.
SaveOutcome CheckValuesFit(const MainSettingsValues& values);

// From CPU firmware 10.3.5 a display showing a gas (or its mg or rel variant) takes that gas's
// auxiliary flag.
void CopyAuxFlagsToDisplays(MainSettingsValues& values);

} // namespace modSettings
