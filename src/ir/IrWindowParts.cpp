/*
 * Builds labelled rows of setting boxes with an optional button, and selects a box's whole text
 * when it gets the focus.
 */
#include "ir/IrWindowParts.h"

#include "modules/WindowParts.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace irwindow {

QString Name(const char* text) {
    return QString::fromLatin1(text);
}

QPushButton* ChangeButton(const char* buttonName, QWidget* parent) {
    return modulewindow::Button(Name(buttonName), QStringLiteral("Change"), parent);
}

// Stores each new box through its row's field pointer, so the caller can reach it later. The group
// owns the widgets.
QGroupBox* SettingsGroup(const char* frame, const char* title, std::initializer_list<LabelledBox> rows,
                         const char* button, QPushButton** buttonField, QWidget* parent) {
    QGroupBox* group = modulewindow::Group(frame, title, parent);
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const LabelledBox& r : rows) {
        *r.field = modulewindow::Box(Name(r.box), group, r.widest);
        grid->addWidget(modulewindow::Label(Name(r.label), Name(r.caption), group), row, 0);
        grid->addWidget(*r.field, row, 1);
        ++row;
    }
    if (button) {
        *buttonField = ChangeButton(button, group);
        // The button spans all rows: three rows give a height of three. With a null name,
        // buttonField is not touched and may be null.
        grid->addWidget(*buttonField, 0, 2, row, 1);
    }
    return group;
}

bool SelectAllOnFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    // Returning false lets the box handle the focus event itself.
    return false;
}

} // namespace irwindow
