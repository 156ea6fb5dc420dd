// Rows of the polling-window table: the live results, the IR service results and the
// display/recorder module's screen.
#include "app/ClickDuringPoll.h"

#include "SimDkmModule.h"
#include "blocks/BlockState.h"
#include "blocks/OutputsState.h"
#include "common/FileFixtures.h"
#include "core/SettingsFile.h"
#include "data/recorder/frmDisplayDKM.h"
#include "link/Detection.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

using F = ClickDuringPoll;

// The demo analyser's O2 (about 20.95) and Tgas (about 185.5).
constexpr std::uint8_t O2 = 0;
constexpr std::uint8_t Tgas = 18;

QString recordingPath() {
    return QDir(appState().DataFolder).filePath(QStringLiteral("r.csv"));
}

// The live results read O2 in channel 0 and record it into r.csv every pass.
void resultsReadingO2(F&) {
    writeTestFile(modMain::SettingsFilePath(), "[Results]\r\ncmbResults_0=0\r\nchkSave_0=1\r\nSaveFile=" +
                                                   recordingPath().toUtf8() + "\r\n");
}

// The picker the window opens chooses this block.
void pickerChooses(F& f, std::uint8_t block) {
    f.laterDialogs = [block](QDialog&) {
        blockState().SelectedBlock = block;
        return int(QDialog::Accepted);
    };
}

QStringList recordedLines() {
    QFile file(recordingPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The data lines recorded under the last header that names Tgas; the value is their second field.
QStringList linesUnderTgas() {
    const QStringList lines = recordedLines();
    const qsizetype header = lines.lastIndexOf(QStringLiteral("\"Time\";\"Tgas\";"));
    return header < 0 ? QStringList{} : lines.mid(header + 1);
}

// The display/recorder module answers detection, so that "Displays" opens its screen.
void withDkmModule(F& f) {
    f.bus.dkm().present = true;
    sim::loadDemoScreen(f.bus.dkm().own);
    modMain::NawiazKontakt();
    ASSERT_TRUE(linkState().DkmDisplay);
    f.prompts.shown.clear();
}

bool screenCopy(const QByteArray& frame) {
    return frame.size() == 8 && std::uint8_t(frame.at(0)) == 13 && std::uint8_t(frame.at(1)) == 17;
}

QString labelText(QDialog* w, const char* name) {
    const auto* label = w->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// The texts of the boxes shown so far that start so.
QStringList shownStartingWith(F& f, const char* start) {
    QStringList out;
    for (const auto& box : f.prompts.shown)
        if (box.text.startsWith(QLatin1String(start)))
            out << box.text;
    return out;
}

const ClickDuringPollCase dataRows[] = {
    {"ResultsBlockChoice",
     [](F& f) {
         resultsReadingO2(f);
         pickerChooses(f, Tgas);
     },
     [](F& f) { openItem(f, "mnuResults"); }, F::frameOf(11, O2), F::clickButton("btnChannel_0"),
     [](F&, QDialog&) { return !linesUnderTgas().isEmpty(); },
     [](F&, QDialog* w) {
         // No line gives the value read for O2 under the name of Tgas.
         for (const QString& line : linesUnderTgas())
             EXPECT_GT(line.section(u';', 1, 1).remove(u'"').toDouble(), 100.0) << line.toStdString();
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("btnChannel_0"))->text(), "Tgas");
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("btnChannel_1"))->isEnabled());
     }},
    {"ResultsClose", resultsReadingO2, [](F& f) { openItem(f, "mnuResults"); }, F::frameOf(11), F::closeBox(),
     nullptr, nullptr},
    // Stop acts at once, which enables Close; the close waits for the cycle under way.
    {"ServiceResultsStopAndClose", nullptr, [](F& f) { openItem(f, "mnuResultsService"); }, F::frameOf(1),
     [](QDialog& w) {
         F::clickButton("Command2")(w);
         F::clickButton("Command1")(w);
     },
     nullptr, nullptr},
    {"DkmRecording", withDkmModule, [](F& f) { openItem(f, "mnuDisplays"); }, screenCopy,
     F::clickButton("Command1"), [](F& f, QDialog&) { return f.bus.dkm().own.recording; },
     [](F& f, QDialog* w) {
         EXPECT_TRUE(f.bus.dkm().own.recording) << "the module switched its recording on";
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(labelText(w, "lblSavingsStatus"), "Zapisy wlaczone");
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
     }},
    {"DkmStorageMode", withDkmModule, [](F& f) { openItem(f, "mnuDisplays"); }, screenCopy,
     F::clickButton("Command2"), [](F& f, QDialog&) { return f.bus.dkm().own.readOnly; },
     [](F& f, QDialog* w) {
         EXPECT_TRUE(f.bus.dkm().own.readOnly) << "the module's storage is read-only now";
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(labelText(w, "lblMassStorageStatus"), "Tylko Odczyt");
     }},
    {"DkmSource",
     [](F& f) {
         withDkmModule(f);
         pickerChooses(f, Tgas);
     },
     [](F& f) { openItem(f, "mnuDisplays"); }, screenCopy, F::clickButton("btnChannel_0"),
     [](F&, QDialog&) { return outputsState().DisplaySources[OutputsState::AsRead][0] == Tgas; },
     [](F& f, QDialog* w) {
         EXPECT_EQ(f.bus.module(0).cell(62)[0], Tgas) << "the analyser kept the new source";
         ASSERT_NE(w, nullptr);
         EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("btnChannel_0"))->text().startsWith("Tgas"));
     }},
    {"DkmFormat",
     [](F& f) {
         withDkmModule(f);
         f.prompts.replies = {Prompter::Reply::Ok};
     },
     [](F& f) { openItem(f, "mnuDisplays"); }, screenCopy,
     [](QDialog& w) {
         static_cast<frmDisplayDKM&>(w).setIntervals(1000, 20);
         F::clickButton("btnFormat")(w);
     },
     [](F& f, QDialog&) { return !shownStartingWith(f, "Format ").isEmpty(); },
     [](F& f, QDialog* w) {
         EXPECT_EQ(shownStartingWith(f, "Format "), QStringList{"Format completed succesfully!"});
         ASSERT_NE(w, nullptr);
         const auto* bar = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
         EXPECT_EQ(bar->value(), bar->maximum());
     }},
    {"DkmClose", withDkmModule, [](F& f) { openItem(f, "mnuDisplays"); }, screenCopy, F::closeBox(), nullptr,
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Data, ClickDuringPoll, ::testing::ValuesIn(dataRows), ClickDuringPollName);

} // namespace
