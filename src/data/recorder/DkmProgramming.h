#pragma once

#include <QString>
#include <QStringList>

// The display/recorder module's firmware update: the module is put into programming mode, the
// serial port is closed and lent to the outside loader, which the user installs; the port
// stays closed until the loader has ended. The loader runs apart from this program and goes
// on when the program ends.
namespace dkm {

// Settings-file key of the loader's path, in [ModulDKM].
inline constexpr const char* LoaderKey = "FlashLoader";

// The loader's arguments, one item a word; the firmware path is one item, blanks and all.
QStringList LoaderArguments(const QString& portPath, const QString& firmwarePath);

// The whole update with its questions and messages. True when the loader was started.
bool ProgrammingDKM();
// The loader started by the last update has not ended yet.
bool LoaderRunning();

} // namespace dkm
