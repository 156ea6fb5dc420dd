#include "core/ChangeMarks.h"

#include <QString>
#include <QVariant>
#include <QWidget>

namespace modMain {

void MarkChanged(QWidget* control, bool marked) {
    if (IsMarkedChanged(control) == marked)
        return;
    control->setProperty("markedChanged", marked);
    // By object name, so that a frame's children keep their own look.
    control->setStyleSheet(
        marked
            ? QStringLiteral("#%1 { color: rgb(255, 0, 0); font-weight: bold; }").arg(control->objectName())
            : QString());
}

bool IsMarkedChanged(const QWidget* control) {
    return control && control->property("markedChanged").toBool();
}

} // namespace modMain
