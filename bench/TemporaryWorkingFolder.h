#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A temporary folder as the working folder for as long as this lives (the calibration records
// go there), then the previous one again.
class TemporaryWorkingFolder {
public:
    TemporaryWorkingFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
    ~TemporaryWorkingFolder() { QDir::setCurrent(previous_); }
    TemporaryWorkingFolder(const TemporaryWorkingFolder&) = delete;
    TemporaryWorkingFolder& operator=(const TemporaryWorkingFolder&) = delete;

private:
    QTemporaryDir folder_;
    QString previous_;
};
