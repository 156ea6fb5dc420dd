#pragma once

#include <QString>
#include <QStringList>

namespace modMain {

struct StartupOptions {
    QString programFileName;
    QStringList words;    // the command line, for "service" and "factory"
    QString portOverride; // a serial port for this run only
};

// The start-up: data folder, fonts, edition, fuel table, command line, main window,
// settings, language, serial ports, then the transmission. Returns with the main window shown.
void Main(const StartupOptions& options);

} // namespace modMain
