#pragma once

// What a user reads in a shown window, checked the way a reader would notice it: a dictionary key
// in place of its text, a garbled character, a one-line text cut by its control, two controls
// lying over each other, a window larger than a 1366 x 768 screen.

#include <QSize>
#include <QString>

#include <vector>

class QWidget;

namespace windowtexts {

enum class FaultKind { RawKey, Garbled, TooWide, Overlap, TooLarge };

struct Fault {
    FaultKind kind;
    QString window; // the window's objectName
    QString widget; // "objectName (Class)" of the control, or of the window itself
    QString what;   // the fault as the user sees it, with the text concerned
};

// "window: widget: what".
QString Describe(const Fault& fault);

// A fault a window has on purpose: the widget (and, for an overlap, the other one) by objectName;
// an empty name matches any widget. The reason is for the reader of the test.
struct Allowance {
    FaultKind kind;
    QString widget;
    QString other;
    const char* reason;
};

struct Options {
    // The largest window that fits the screen.
    QSize screen{1366, 768};
    std::vector<Allowance> allowed;
};

// True when the text shows a dictionary key: a word shaped like the language files' keys
// ("TxtMsg_152", "frmAOU_029", "txtFlashEE_006"), or the whole text being a key of the loaded
// dictionary.
bool ShowsRawKey(const QString& text);
// True when the text holds a replacement character or the marks of UTF-8 read as Latin-1.
bool ShowsGarbledText(const QString& text);

// Every fault of a shown top-level window and its visible controls, less the allowed ones.
std::vector<Fault> CheckWindow(const QWidget& window, const Options& options = {});
// The same over every page the user can turn to: each tab of its tab widgets and each page of its
// stacked pages in turn (the pages shown at first are shown again at the end); a fault seen on
// several pages is listed once.
std::vector<Fault> CheckEveryPage(QWidget& window, const Options& options = {});

} // namespace windowtexts
