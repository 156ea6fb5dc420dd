#pragma once

#include "SimReports.h"
#include "common/FileFixtures.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A data folder with a reports folder in it, and every box answered by script.
class ReportFolder : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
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
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& box : prompts.shown)
            texts.append(box.text);
        return texts;
    }

    QTemporaryDir dataFolder;
    ScriptedPrompter prompts;
};
