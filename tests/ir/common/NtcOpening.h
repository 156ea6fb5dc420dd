#pragma once

#include "core/CoreState.h"
#include "ir/compensation/diaRizuZANTCCalib.h"
#include "modules/base/DialogSeam.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QList>

// What an NTC dialog showed when an IR window opened it: its name, its channel (the one-channel
// dialog), its first reference box and whether Busy was cleared once the dialog, stopped by
// "Measurements", was closed by its "Close" button.
struct NtcOpened {
    QString name;
    int channel = -1;
    QString reference;
    bool busyAfterClose = true;
};

inline modulewindow::DialogRunner RecordAndCloseNtcDialog(QList<NtcOpened>& opened) {
    return [&opened](QDialog& d) {
        NtcOpened o;
        o.name = d.objectName();
        if (auto* one = qobject_cast<diaRizuZANTCCalib*>(&d))
            o.channel = one->channel();
        for (const char* box : {"Text1", "Text1_1"})
            if (d.findChild<QLineEdit*>(QString::fromLatin1(box)))
                o.reference = modulewindow::ControlText(&d, QString::fromLatin1(box));
        d.findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
        d.findChild<QAbstractButton*>(QStringLiteral("CancelButton"))->click();
        o.busyAfterClose = coreState().Busy;
        opened << o;
        return d.result();
    };
}
