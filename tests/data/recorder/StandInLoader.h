#pragma once

#include "common/FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QString>

// A firmware loader of our own in a folder: it notes its process id and its arguments (one a
// line), waits for the test's word (at most 30 s) and, given it, leaves a mark that it ran to
// its end. Another test program can use the same folder.
class StandInLoader {
public:
    explicit StandInLoader(const QString& folder)
        : program(QDir(folder).filePath("loader/fake-loader")),
          arguments(QDir(folder).filePath("arguments.txt")), pidFile(QDir(folder).filePath("loader.pid")),
          release(QDir(folder).filePath("release")), ended(QDir(folder).filePath("ended")) {}

    void install() const {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
        writeTestFile(
            program,
            QStringLiteral("#!/bin/sh\necho $$ > '%1'\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%2'\n"
                           "n=0; while [ ! -e '%3' ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n+1)); done\n"
                           "[ -e '%3' ] && : > '%4'\n")
                .arg(pidFile, arguments, release, ended)
                .toUtf8());
        QFile::setPermissions(program,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The test's word: the loader ends within 50 ms.
    void letEnd() const { writeTestFile(release, ""); }
    bool ranToItsEnd() const { return QFile::exists(ended); }
    qint64 processId() const { return readTestFile(pidFile).trimmed().toLongLong(); }

    const QString program, arguments, pidFile, release, ended;
};
