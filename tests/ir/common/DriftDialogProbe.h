#pragma once

#include "modules/base/DialogSeam.h"

#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>

// What a drift button's dialog showed when a test ran it.
namespace drifttest {

struct Opened {
    QString name;
    QString reference1;
    QString signal;
    QString temperature;
};

// A runner that notes the dialog, captures point 0 of curve 1 and closes it.
inline modulewindow::DialogRunner NoteAndClose(QList<Opened>& into) {
    return [&into](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("zlapC1_0"))->click();
        const auto text = [&](const char* name) {
            return dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        };
        into.append({dialog.objectName(), text("txtWzorzecC1"), text("gasC1_0"), text("tempC1_0")});
        return int(QDialog::Rejected);
    };
}

} // namespace drifttest
