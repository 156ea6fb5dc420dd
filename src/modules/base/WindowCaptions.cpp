/*
 * Turns a table of control names and text pieces into captions on a window. ApplyCaptions sets the
 * font, finds each control, has captionText join its pieces and lets setCaption pick the setter by
 * widget class. An entry that lacks its control or a dictionary text changes nothing.
 */
#include "modules/base/WindowCaptions.h"

#include "core/AppState.h"
#include "core/Fonts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <optional>

namespace modulewindow {

namespace {

std::optional<QString> captionText(const Caption& caption) {
    QString text;
    for (const CaptionPart& part : caption.parts) {
        const QString piece =
            part.isKey ? modMain::DictText(QString::fromLatin1(part.text)) : QString::fromUtf8(part.text);
        // One missing key drops the whole caption, so no half-built text is shown; an empty fixed
        // piece is allowed.
        if (part.isKey && piece.isEmpty())
            return std::nullopt;
        text += piece;
    }
    return text;
}

// A control of any other class is left as it is.
void setCaption(QWidget& window, QWidget* control, const QString& text) {
    if (control == &window)
        window.setWindowTitle(text);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

} // namespace

void ApplyCaptions(QWidget& window, const std::vector<Caption>& table) {
    modMain::UseProgramTextFont(window);
    for (const Caption& caption : table) {
        const QString& name = caption.control;
        // findChild looks only at descendants, so the window's own name is compared first.
        QWidget* control = window.objectName() == name ? &window : window.findChild<QWidget*>(name);
        const std::optional<QString> text = captionText(caption);
        if (control && text)
            setCaption(window, control, *text);
    }
}

QString ElementName(const char* array, int index) {
    return QString::fromLatin1(array) + u'_' + QString::number(index);
}

} // namespace modulewindow
