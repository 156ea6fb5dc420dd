#pragma once

#include "core/StandardBoxes.h"

#include <QList>
#include <QString>

// One key and the text to write to it.
struct IniKeyValue {
    QString Key;
    QString Value;
};

// One key of a settings file of sections and keys:
//
//   [Section]
//   Key=Value
//
// Sections and keys match without regard to letter case, blanks around names and values do
// not count, and a value in matching quotes reads without them. Lines starting with ";" are
// comments. Every read goes to the file, so it sees the last write. A write changes or adds
// only its own lines and leaves every other line as it was, byte for byte; the file is
// replaced atomically. A file without any write permission bit is never rewritten, also not
// by a user whom the system would let write it. Files are UTF-8.
class clsIniFiles {
public:
    QString Path;
    QString Section;
    QString Key;
    // What Value() gives when the file, the section or the key is missing.
    QString Default;

    // The key's value, or Default (also when the file cannot be read).
    QString Value() const;
    // Writes text, without NUL characters, to the key, creating the file, the section and the
    // key as needed. A text, section or key that would break the file's lines (a line break,
    // "]" in a section, "=" in a key) is refused. False when nothing was written; LastError()
    // says why.
    bool SetValue(const QString& text);
    // Writes several keys of Section (Key is not used) with one read and one atomic write:
    // all of them or, when one is refused or the write fails, none. A key given twice gets
    // its last text.
    bool SetValues(const QList<IniKeyValue>& values);
    const RunTimeError& LastError() const { return m_lastError; }

private:
    RunTimeError m_lastError;
};
