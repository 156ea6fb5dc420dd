// Unattended and ending runs: which answers boxes get, and how the end reaches a start-up that
// waits in a dialog.
#include "core/ProgramEnd.h"
#include "core/CoreState.h"
#include "core/Prompter.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Ending : public ::testing::Test {
protected:
    // The request to end is kept in the core state. Without this reset the next test would start
    // as a program that is already ending, and its own exit code would be ignored.
    void TearDown() override { coreState() = CoreState{}; }
};

// Agrees to everything and counts what it is asked.
struct AgreeingPrompter final : Prompter {
    int asked = 0;
    // Gives the opposite of the declining answers, so a Cancel or No in the test shows that this
    // prompter was not the one that replied.
    Reply message(Icon, const QString&, const QString&, Buttons buttons) override {
        ++asked;
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Reply::Ok : Reply::Yes;
    }
};

// The same table is checked twice: first with no prompter set, then with one that would agree,
// after EndProgram.
TEST_F(Ending, WithoutAPrompterAndWhileEndingQuestionsAreDeclined) {
    const struct {
        Prompter::Buttons buttons;
        Prompter::Reply reply;
    } cases[] = {
        {Prompter::Buttons::Ok, Prompter::Reply::Ok},
        {Prompter::Buttons::OkCancel, Prompter::Reply::Cancel},
        {Prompter::Buttons::YesNo, Prompter::Reply::No},
        {Prompter::Buttons::YesNoCancel, Prompter::Reply::Cancel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prompter().message(Prompter::Icon::Question, "t", "q", c.buttons), c.reply);

    AgreeingPrompter agreeing;
    setPrompter(&agreeing);
    modMain::EndProgram(2);
    for (const auto& c : cases)
        EXPECT_EQ(prompter().message(Prompter::Icon::Question, "t", "q", c.buttons), c.reply);
    EXPECT_EQ(agreeing.asked, 0) << "no box is shown once the program is ending";
    // The prompter is a local variable, so it must be taken out before it goes out of scope.
    setPrompter(nullptr);
}

TEST_F(Ending, TheEndClosesTheDialogAStartUpWaitsInAndTheMainLoopIsNeverEntered) {
    QDialog dialog;
    // The timer fires only once exec runs its event loop, so the request arrives while the dialog
    // is open.
    QTimer::singleShot(0, &dialog, [] { modMain::EndProgram(3); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(modMain::ProgramEnding());
    EXPECT_EQ(modMain::RunMainLoop(), 3);
    modMain::EndProgram(0); // the first request holds
    EXPECT_EQ(modMain::RunMainLoop(), 3);
}

TEST_F(Ending, AnEndAskedWhileTheMainLoopRunsEndsIt) {
    // Set before the loop starts but fired inside it, so this covers a running loop, where the
    // test above covers one not yet entered.
    QTimer::singleShot(0, [] { modMain::EndProgram(4); });
    EXPECT_EQ(modMain::RunMainLoop(), 4);
}

} // namespace
