// The serial-number dialog: which texts it takes, the exact write, the read-back compared as
// eight digits, and the hand-back to its opener.
#include "modules/cpu/CpuGen3WindowFixture.h"

#include "modules/common/SerialNumber.h"
#include "modules/common/diaSerial.h"

#include <QPushButton>

namespace {

class SerialDialog : public CpuGen3Window {
protected:
    // Opens the dialog from the CPU window, types entry and presses Save.
    void save(const QString& entry) {
        // The runner stands in for the dialog's modal loop, which would otherwise wait for a user.
        // It has to be set before Command16 is clicked, and the result it returns is what the
        // opener gets.
        modulewindow::dialogRunner() = [this, entry](QDialog& d) {
            shownAtOpening = d.findChild<QLineEdit*>("Text1")->text();
            d.findChild<QLineEdit*>("Text1")->setText(entry);
            d.findChild<QPushButton*>("Command2")->click();
            accepted = d.result() == QDialog::Accepted;
            return d.result();
        };
        click("Command16");
    }

    QString shownAtOpening;
    // Both members are overwritten by every save(), so they describe the latest dialog only.
    bool accepted = false;
};

TEST_F(SerialDialog, EntriesFromZeroTo99999999AreWrittenAndComparedAsEightDigits) {
    // The number is written as four bytes, lowest first: 12345678 is 0xBC614E and gives 4E 61 BC
    // 00. An entry without bytes is one that must be refused.
    struct Case {
        const char* entry;
        std::optional<std::array<int, 4>> bytes;
        const char* shown;
    } cases[] = {
        {"0", std::array{0, 0, 0, 0}, "00000000"},
        {"123", std::array{123, 0, 0, 0}, "00000123"},
        {"99 999 999", std::array{0xFF, 0xE0, 0xF5, 0x05}, "99999999"},
        {"12345678,4", std::array{0x4E, 0x61, 0xBC, 0x00}, "12345678"},
        {"99999999.6", std::nullopt, nullptr},
        {"-1", std::nullopt, nullptr},
        {"12a", std::nullopt, nullptr},
        {"", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        // The window is opened afresh for each entry, so every dialog starts from 12345678 and not
        // from the number saved before.
        open(230);
        prompts.shown.clear();
        save(QString::fromLatin1(c.entry));
        EXPECT_EQ(shownAtOpening, "12345678") << c.entry;
        if (c.bytes) {
            const auto& b = *c.bytes;
            EXPECT_EQ(writes(), QList<QByteArray>{cellWrite(3, b[0], b[1], b[2], b[3])}) << c.entry;
            EXPECT_TRUE(accepted) << c.entry;
            EXPECT_TRUE(prompts.shown.isEmpty()) << c.entry;
            EXPECT_EQ(text("lblSerial"), c.shown) << c.entry;
            EXPECT_EQ(moduleState().DeviceSerialText, c.shown);
        } else {
            EXPECT_TRUE(frames().isEmpty()) << c.entry;
            EXPECT_FALSE(accepted) << c.entry;
            // A refused entry brings two messages, first the allowed range from the check and then
            // the failed save.
            ASSERT_EQ(prompts.shown.size(), 2) << c.entry;
            EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Serial number: ") + c.entry);
            EXPECT_EQ(prompts.shown[0].text, "Enter a whole number from 0 to 99999999.");
            EXPECT_EQ(prompts.shown[1].text, SaveFailed);
            EXPECT_EQ(text("lblSerial"), "12345678");
        }
    }
    EXPECT_EQ(bus.module(0).storeCount, 0);
}

TEST_F(SerialDialog, AModuleThatDoesNotAnswerOrKeepTheNumberFailsTheSave) {
    open(230);
    // The module answers the write but keeps its old number, so only comparing the read-back can
    // reveal the failure.
    bus.module(0).keepOldValues = true;
    save("42");
    EXPECT_FALSE(accepted);
    EXPECT_EQ(boxTexts(), QStringList{SaveFailed});
    EXPECT_EQ(moduleState().DeviceSerialText, "12345678");

    bus.module(0).keepOldValues = false;
    bus.module(0).silentAfterFrames = bus.module(0).framesHeard;
    prompts.shown.clear();
    save("42");
    EXPECT_FALSE(accepted);
    EXPECT_EQ(boxTexts(), QStringList{SaveFailed});
    // With no answer to the read-back the state holds "---", while the label in the window keeps
    // the last number that was read.
    EXPECT_EQ(moduleState().DeviceSerialText, "---");
    EXPECT_EQ(text("lblSerial"), "12345678");
}

TEST_F(SerialDialog, OtherOpenersShowAndGetTheNumberInText13) {
    QWidget opener;
    opener.setObjectName("frmZuveVodav");
    auto* text13 = new QLineEdit(QStringLiteral("00000777"), &opener);
    text13->setObjectName("Text13");
    // The dialog finds its opener by this name, which must match the object name above. It has to
    // be set before the dialog is constructed, because Text1 is already filled then.
    dialogOpener().CallerFormName = "frmZuveVodav";
    diaSerial dialog;
    auto* entry = dialog.findChild<QLineEdit*>("Text1");
    EXPECT_EQ(entry->text(), "00000777");
    entry->setText("778");
    dialog.findChild<QPushButton*>("Command2")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The number handed back is padded to eight digits, so 778 arrives as 00000778.
    EXPECT_EQ(text13->text(), "00000778");
    EXPECT_EQ(entry->text(), "00000778");
}

TEST(SerialNumberParse, RoundsHalfToEvenAndChecksTheRangeAfterRounding) {
    // The range is checked on the rounded number. -0.4 becomes 0 and passes, -0.6 becomes -1 and
    // fails, and 99999999.5 goes to the even 100000000, one too many. Exponents are not taken as
    // numbers.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"0", 0u},
        {"-0.4", 0u},
        {"2.5", 2u},
        {"3.5", 4u},
        {"99999999.4", 99999999u},
        {"99999999.5", std::nullopt},
        {"-0.6", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(serialnumber::Parse(QString::fromLatin1(text)), number) << text;
}

} // namespace
