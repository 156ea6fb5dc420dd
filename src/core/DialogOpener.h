#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// Who opened a shared dialog. By reference, the dialog reads and writes the opener's
// controls by object name; by name, it writes into the window of that name. One instance.
struct DialogOpener {
    QPointer<QWidget> CallerForm;
    QString CallerFormName;
};

DialogOpener& dialogOpener();
