#pragma once

#include "SimReports.h"
#include "common/EnglishTexts.h"
#include "common/FileFixtures.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A data folder with a reports folder in it, the shipped English texts, and every box answered
// by script.
class ReportFolder : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        LoadEnglishTexts();
        ASSERT_TRUE(QDir().mkpath(reportsPath()));
    }
    void TearDown() override { resetAppState(); }

    QString reportsPath() const { return dataFolder.path() + QStringLiteral("/reports"); }
    QString reportPath(const QString& name) const { return reportsPath() + u'/' + name; }
    void writeReport(const QString& name, const sim::ReportSpec& spec) {
        QString error;
        ASSERT_TRUE(sim::WriteReport(reportPath(name), spec, &error)) << error.toStdString();
    }
    void writeBytes(const QString& name, const QByteArray& bytes) { writeTestFile(reportPath(name), bytes); }
    // A report of `size` bytes: a header and one whole record, then a hole that reads as zeros
    // and takes no room on the disk.
    void writeSparseReport(const QString& name, qint64 size) {
        QFile file(reportPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray start = sim::BuildReport(sim::DemoReport(1, 20150001, 10));
        ASSERT_EQ(file.write(start), start.size());
        ASSERT_TRUE(file.resize(size)) << file.errorString().toStdString();
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& box : prompts.shown)
            texts.append(box.text);
        return texts;
    }

    QTemporaryDir dataFolder;
    ScriptedPrompter prompts;
};
