#pragma once

#include <QString>

// Numbers typed into and shown by the main settings editor's text boxes.
namespace modSettings {

// The number a text box holds when the system's number test accepts its text (the locale's
// decimal separator or a point), else 0.
double TextValue(const QString& text);

// Rounded half to even. A value beyond every setting's range (or not finite) gives a number
// no setting accepts, so that the save refuses it rather than writing another value.
qint64 SettingValue(double value);

// A number as a text box shows it: as many decimals as it needs ("1.428", "97", "0.46").
QString NumberText(double value);
// With one decimal ("200.0", "-1.5").
QString OneDecimalText(double value);

} // namespace modSettings
