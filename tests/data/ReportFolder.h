/*
 * Gives report tests a temporary data folder with a "reports" folder in it and a scripted answer
 * for every box. SetUp points the shared application state at that folder, and the write helpers
 * then put files where reportsPath() says. A test picks the kind of file it needs: a valid report
 * built from a spec, raw bytes, or a very large sparse one. What the code under test showed the
 * user is read back through shownTexts().
 */
#pragma once

#include "SimReports.h"
#include "common/FileFixtures.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A data folder with a reports folder in it, and every box answered by script.
class ReportFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is shared by the whole process, so it is reset before the test as well as
        // after it; the settings below must follow the reset.
        resetAppState();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // reports folder.
        ASSERT_TRUE(QDir().mkpath(reportsPath()));
    }
    void TearDown() override { resetAppState(); }

    // The English texts the report windows show, as the language files give them.
    void useEnglishCaptions() {
        const std::pair<const char*, const char*> texts[] = {{"frm_flashMMC_026", "Date and time"},
                                                             {"frm_flashMMC_027", "Status"},
                                                             {"frm_flashMMC_028", "Field"},
                                                             {"Txt_AnaOut", "AnaOut"},
                                                             {"frmRel_006", "Relay"},
                                                             {"TxtTT_018", "Warming up"},
                                                             {"TxtTT_019", "Purging"},
                                                             {"frm_flashMMC_007", "No reports"},
                                                             {"frm_flashMMC_038", "Cannot open"},
                                                             {"frm_flashMMC_006", "Cannot list"},
                                                             {"frm_flashMMC_017", "Report"}};
        for (const auto& [key, text] : texts)
            appState().TextDictionary.insert(key, text);
    }

    QString reportsPath() const { return dataFolder.path() + QStringLiteral("/reports"); }
    QString reportPath(const QString& name) const { return reportsPath() + u'/' + name; }
    void writeReport(const QString& name, const sim::ReportSpec& spec) {
        QString error;
        // A failed ASSERT leaves only this helper, not the calling test, which goes on without the
        // report.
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
        // A size below that of the header and record would cut them off, so callers pass a larger
        // one.
        ASSERT_TRUE(file.resize(size)) << file.errorString().toStdString();
    }
    // The texts stand in the order the boxes were shown, so a test can compare the whole list.
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& box : prompts.shown)
            texts.append(box.text);
        return texts;
    }

    QTemporaryDir dataFolder;
    ScriptedPrompter prompts;
};
