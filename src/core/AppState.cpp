/*
 * Holds the single AppState, created on first use, and answers folder and dictionary lookups from
 * it.
 */
#include "core/AppState.h"

#include <QCoreApplication>

AppState& appState() {
    static AppState state;
    return state;
}

void resetAppState() {
    // Assigns into the same object, so references taken earlier stay valid.
    appState() = AppState{};
}

namespace modMain {

QString ProgramFolder() {
    const QString& folder = appState().ProgramFolder;
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QString DictText(const QString& key) {
    return appState().TextDictionary.value(key);
}

} // namespace modMain
