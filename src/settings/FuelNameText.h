#pragma once

#include <QByteArray>
#include <QString>

// The fuel name as the analyser keeps it: 20 bytes, one a character, in Windows-1250 (the
// code page of the font character set 238 the program's own languages use).
namespace modSettings {

constexpr int FuelNameLength = 20;

// The trimmed text, cut or padded with spaces to 20 characters.
QString FuelNameField(const QString& text);

// One byte per character; a character Windows-1250 lacks becomes "?".
QByteArray ToWindows1250(const QString& text);
// One character per byte. The bytes Windows-1250 leaves unassigned come back as the control
// characters of the same number, so that they are written back unchanged; byte 0 (an empty
// name) reads as a space.
QString FromWindows1250(const QByteArray& bytes);

} // namespace modSettings
