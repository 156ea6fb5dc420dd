// The file dialogs and input box of the on-screen prompter, and the logging prompter's refusal.
#include "app/WidgetPrompter.h"
#include "common/QtPrinters.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Bars split the filter into pairs of label and patterns. A label that already shows its pattern
// in brackets, as "Reports (*.qrx)", stays as it is. A bare label gets the patterns added with
// spaces for semicolons: "Text|*.txt;*.log" gives "Text (*.txt *.log)". An empty text, or a label
// with nothing after its bar, gives no filter.
TEST(WidgetPrompter, FiltersBecomeNameFilters) {
    const struct {
        const char* filter;
        QStringList names;
    } cases[] = {
        {"(*.csv)|*.csv", {"(*.csv)"}},
        {"Text|*.txt;*.log|All files|*", {"Text (*.txt *.log)", "All files (*)"}},
        {"Reports (*.qrx)|*.qrx", {"Reports (*.qrx)"}},
        {"", {}},
        {"odd|", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameFiltersOf(c.filter), c.names) << c.filter;
}

// Answers the file dialog that comes up next with `name`, or cancels it when name is empty.
void answerFileDialog(const QString& name) {
    // On the heap, since it must outlive this function: the caller opens the dialog only after the
    // return.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, name] {
        // No modal window yet, or one of another kind: the next tick looks again.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the answer, so that no later tick answers the next dialog as well.
        // Deleting the timer at once would destroy this lambda while it runs.
        poll->stop();
        poll->deleteLater();
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(name);
        // QFileDialog makes accept() protected; through the base class it is public, and the
        // virtual call still runs the file dialog's own.
        static_cast<QDialog*>(dialog)->accept();
    });
    poll->start(5);
}

TEST(WidgetPrompter, TheSaveDialogTellsAChoiceFromACancel) {
    QTemporaryDir folder;
    WidgetPrompter prompter;
    Prompter::FileRequest request;
    request.filter = QStringLiteral("(*.csv)|*.csv");
    request.proposedName = QStringLiteral("ConvertFlashMMC_20150228.csv");
    request.startFolder = folder.path();
    request.defaultExtension = QStringLiteral("csv");
    // Armed before saveFile, which blocks until the dialog is answered.
    answerFileDialog(QStringLiteral("ConvertFlashMMC_20150228.csv"));
    const Prompter::FileChoice chosen = prompter.saveFile(request);
    EXPECT_EQ(chosen.outcome, Prompter::FileOutcome::Chosen);
    EXPECT_EQ(chosen.path, folder.filePath(QStringLiteral("ConvertFlashMMC_20150228.csv")));
    // A name without a suffix gets the default extension: "report" comes back as "report.csv".
    answerFileDialog(QStringLiteral("report"));
    EXPECT_EQ(prompter.saveFile(request).path, folder.filePath(QStringLiteral("report.csv")));
    answerFileDialog({});
    EXPECT_EQ(prompter.saveFile(request).outcome, Prompter::FileOutcome::Cancelled);
}

// Types `text` into the input box that comes up next and accepts it; cancels it without a text.
void answerInputBox(const std::optional<QString>& text, QString* shownDefault) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, text, shownDefault] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        *shownDefault = box->textValue();
        // Tests for a missing text, not an empty one: an empty string is typed and accepted below.
        if (!text) {
            box->reject();
            return;
        }
        box->setTextValue(*text);
        box->accept();
    });
    poll->start(5);
}

TEST(WidgetPrompter, TheInputBoxTellsATextFromACancel) {
    WidgetPrompter prompter;
    QString shownDefault;
    answerInputBox(QStringLiteral("125"), &shownDefault);
    EXPECT_EQ(prompter.input(QStringLiteral("New value"), QStringLiteral("Correction"), QStringLiteral("40")),
              QStringLiteral("125"));
    // Read from the box before the answer replaced it, so this is the proposed 40 and not the
    // typed 125.
    EXPECT_EQ(shownDefault, QStringLiteral("40"));
    // An emptied box is a text too; only Cancel gives nothing.
    answerInputBox(QString(), &shownDefault);
    // Equal only if the result holds a string, so a cancel would fail here.
    EXPECT_EQ(prompter.input({}, {}, QStringLiteral("7")), QString());
    answerInputBox(std::nullopt, &shownDefault);
    EXPECT_EQ(prompter.input({}, {}, QStringLiteral("7")), std::nullopt);
}

TEST(Prompters, TheLoggingPrompterDeclinesFileDialogsAndInputBoxes) {
    setPrompter(nullptr);
    EXPECT_EQ(prompter().saveFile({}).outcome, Prompter::FileOutcome::Cancelled);
    EXPECT_EQ(prompter().openFile({}).outcome, Prompter::FileOutcome::Cancelled);
    // The proposed 40 must not come back as if the user had accepted it.
    EXPECT_EQ(
        prompter().input(QStringLiteral("New value"), QStringLiteral("Correction"), QStringLiteral("40")),
        std::nullopt);
}

} // namespace
