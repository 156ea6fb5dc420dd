#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;

// Building blocks the two about boxes share.
namespace AboutLayout {

// A caption from the dictionary, or the design caption when the key has no text.
QString Caption(const QString& key, const QString& design);
// The bold, dark-blue, centred version line (Label3).
QLabel* VersionLabel();
// The default and cancel button "Close" (OKButton).
QPushButton* CloseButton(QDialog* dialog);
// Fixes the dialog at its design size in twips, or larger when its texts need more room.
void FixSize(QDialog* dialog, int widthTwips, int heightTwips);

} // namespace AboutLayout
