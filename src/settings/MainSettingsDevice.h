#pragma once

#include "settings/MainSettingsValues.h"

// Reading and saving the main settings of the main unit at DeviceAddress (Slot 0), without a
// window: the editor's read into its settings pairs and its save sequence.
namespace modSettings {

// Reads every main setting into both copies (copy 0 for the copy-0 settings) in the analyser's
// order. False when a guarded read got no answer (the read stops there) or the blow-back time,
// read last, did not answer. values.ReadComplete tells whether every value the save writes
// back was answered.
bool ReadMainSettings(MainSettingsValues& values);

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

    bool saved() const { return result == Result::Saved; }
    // Whether anything may have reached the analyser.
    bool wroteAnything() const { return result == Result::Saved || result == Result::WriteUnanswered; }
};

// Writes copy 1 of every setting in the analyser's order; no store command, except the one an
// RS485 address change in RS485 mode sends at once to the old address.
SaveOutcome WriteMainSettings(MainSettingsValues& values);

// The first value the save would write that does not fit its bytes; Saved when all fit.
SaveOutcome CheckValuesFit(const MainSettingsValues& values);

// From CPU firmware 10.3.5 a display showing a gas (or its mg or rel variant) takes that gas's
// auxiliary flag.
void CopyAuxFlagsToDisplays(MainSettingsValues& values);

} // namespace modSettings
