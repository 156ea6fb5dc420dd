#pragma once

#include <QObject>
#include <QString>

#include <initializer_list>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

// Pieces both two-channel IR windows are built from.
namespace irwindow {

QString Name(const char* text);
// A "Change" button of that name.
QPushButton* ChangeButton(const char* buttonName, QWidget* parent);

// A group of labelled boxes, one grid row each, with its button (when named) beside them.
struct LabelledBox {
    const char* label;
    const char* caption;
    const char* box;
    const char* widest;
    QLineEdit** field;
};
QGroupBox* SettingsGroup(const char* frame, const char* title, std::initializer_list<LabelledBox> rows,
                         const char* button, QPushButton** buttonField, QWidget* parent);

// A grid box that gets the focus has its whole text selected, so that typing replaces it.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace irwindow
