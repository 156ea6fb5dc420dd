#pragma once

#include <QString>
#include <QStringList>

// The program's language: loads the base language file and the chosen one into the text
// dictionary, and publishes the font character set of the language and the number separators
// of the system locale. The one instance is appState().Lang.
class clsLang {
public:
    // The chosen language; the file read is "slang_" + marker + ".lng" in the program folder.
    const QString& strMarker() const { return m_marker; }
    // Takes marker when it can only name a file in the program folder (ASCII letters, digits,
    // "_" and "-"; empty stands for "gb"); otherwise keeps the current marker and returns false.
    bool SetMarker(const QString& marker);
    static bool IsValidMarker(const QString& marker);

    // The marker before the last change, kept by the settings window.
    QString strMarker_Prev;
    // Font character set of the language: 136 "cn", 204 "ru", 238 any other marker.
    qint16 intCharset = 238;
    // Separators of the system locale.
    QString strSepDecimental;
    QString strSepThousand;

    // Loads "slang_default.lng", then the chosen file over it, into appState().TextDictionary
    // (entries are added or replaced, never removed), and rebuilds the fuel table whose names
    // come from it. Missing or broken files are reported in a box; the program goes on with
    // what the dictionary holds. True when the chosen file was loaded.
    bool LanguageLoad();
    // The user's change of language: strMarker_Prev := the current marker, then the language
    // of marker is loaded. A marker whose file is missing or cannot be loaded does not become
    // the language: the previous one stays and is loaded again. True when marker was taken.
    bool ChangeLanguage(const QString& marker);

private:
    // The loading itself; without reportFallback a chosen file that did not load is not
    // followed by the box about the language the program goes on in.
    bool load(bool reportFallback);
    void ReadLocaleSeparators();
    // Reads path into m_lines; false, after an error box, when it cannot be read.
    bool ReadLanguageFile(const QString& path);

    QString m_marker;
    QStringList m_lines;
};
