#pragma once

#include <QString>

// The texts of the main window's status bar, read from the link and the analyser.
struct StatusBarContent {
    bool online = false;
    QString status; // panel "Status"
    QString port;   // panel "online"
    QString device; // panel "device"
    QString serial; // panel "serial"
    // A main unit whose firmware this program must not serve: the key of the box shown
    // before the program ends.
    QString fatalKey;
};

// Reads what the status bar shows; directModule is the stand-alone analogue-output module's view.
StatusBarContent ReadStatusBarContent(bool directModule);
