/*
 * Checks how typed access codes switch service and factory mode, and how changed codes are kept as
 * salted PBKDF2 hashes. CheckAccessCode compares a typed code with the stored or default ones and
 * sets the two flags in coreState(), which the tests read back; a wrong code also leaves a message
 * in prompts. storedHash builds hashes without going through HashCode, so Matches can be tried
 * with chosen iteration counts. The application and core state are global, so the fixture resets
 * them around each test and points the settings at a temporary folder.
 */
#include "core/AccessCodes.h"
#include "common/EnglishTexts.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/SettingsFile.h"
#include "core/frmPassword.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPasswordDigestor>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A stored hash of code with the given iteration count, as another program might have written it.
QString storedHash(const QString& code, int iterations) {
    // A fixed salt makes the result repeatable, unlike HashCode, which uses a different salt on
    // each call.
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray hash =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations, 32);
    // Four fields separated by "$": algorithm, iteration count, salt and hash, the last two in
    // hex. The 32 derived bytes become 64 digits.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

// "12", an unpaired high surrogate, "4": UTF-8 turns the surrogate into "?".
const QString loneSurrogateCode = QStringLiteral("12") + QChar(char16_t(0xD800)) + QStringLiteral("4");

} // namespace

class AccessModes : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        coreState() = CoreState{};
        appState().DataFolder = dir.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        LoadEnglishTexts();
    }
    void TearDown() override {
        resetAppState();
        coreState() = CoreState{};
    }
    // Returns the raw file so that a test can search it for a code in clear text. A file that
    // cannot be opened, such as one never written, gives an empty text.
    QString settingsText() const {
        QFile f(dir.filePath(QStringLiteral("velor.ini")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    ScriptedPrompter prompts;
};

// No code is stored in this test, so the built-in ones apply: 472815 turns on service mode alone,
// 529317 both modes. "4728150" is the service code with one digit too many and must fail, because
// the whole code has to match.
TEST_F(AccessModes, TheDefaultCodesOpenTheirModes) {
    struct Case {
        bool serviceBefore;
        bool factoryBefore;
        const char* typed;
        bool service;
        bool factory;
        int errorBoxes;
    } cases[] = {
        {false, false, "472815", true, false, 0}, {false, false, "529317", true, true, 0},
        {true, true, "472815", true, false, 0},  // the service code leaves only service mode on
        {true, true, "000000", false, false, 1}, // a wrong code clears both
        {false, false, "", false, false, 1},      {false, false, "4728150", false, false, 1},
    };
    for (const Case& c : cases) {
        // Each case sets both flags itself, so no case depends on the outcome of the one before.
        coreState().ServiceMode = c.serviceBefore;
        coreState().FactoryMode = c.factoryBefore;
        prompts.shown.clear();
        frmPasswordLogic::CheckAccessCode(QString::fromLatin1(c.typed));
        EXPECT_EQ(coreState().ServiceMode, c.service) << c.typed;
        EXPECT_EQ(coreState().FactoryMode, c.factory) << c.typed;
        ASSERT_EQ(prompts.shown.size(), c.errorBoxes) << c.typed;
        if (c.errorBoxes) {
            EXPECT_EQ(prompts.shown.first().title, QStringLiteral("****"));
            EXPECT_EQ(prompts.shown.first().text, "Wrong access code.");
        }
    }
}

TEST_F(AccessModes, AChangedCodeIsStoredOnlyAsASaltedHash) {
    ASSERT_TRUE(AccessCodes::StoreCode(AccessCodes::Kind::Service, QStringLiteral("135799")));
    const QString text = settingsText();
    EXPECT_FALSE(text.contains(QStringLiteral("135799")));
    EXPECT_TRUE(text.contains(QStringLiteral("pbkdf2-sha256$")));
    frmPasswordLogic::CheckAccessCode(QStringLiteral("472815"));
    EXPECT_FALSE(coreState().ServiceMode) << "the old default no longer opens service mode";
    frmPasswordLogic::CheckAccessCode(QStringLiteral("135799"));
    EXPECT_TRUE(coreState().ServiceMode);
    // Two hashes of one code differ by their salt.
    EXPECT_NE(AccessCodes::HashCode(QStringLiteral("1")), AccessCodes::HashCode(QStringLiteral("1")));
}

TEST_F(AccessModes, StoredIterationCountsAboveTheCapAreRefusedAsDamaged) {
    // Stops the build if the cap is ever lowered below 50,000, since stored hashes up to that
    // count have to stay usable.
    static_assert(AccessCodes::MaxIterations >= 50'000);
    // Correct hashes on both sides of the cap: only the count decides.
    EXPECT_TRUE(AccessCodes::Matches(QStringLiteral("472815"),
                                     storedHash(QStringLiteral("472815"), AccessCodes::MaxIterations)));
    EXPECT_FALSE(AccessCodes::Matches(QStringLiteral("472815"),
                                      storedHash(QStringLiteral("472815"), AccessCodes::MaxIterations + 1)));

    // A damaged setting in the file: the dialog says "wrong code" at once.
    ASSERT_TRUE(modMain::SaveIniValue(
        QStringLiteral("Access"), QStringLiteral("ServiceCode"),
        QStringLiteral("pbkdf2-sha256$10000000$00112233445566778899aabbccddeeff$") + QString(64, u'0')));
    // This is the correct default code. It must still fail, because a damaged setting does not
    // bring the default back.
    frmPasswordLogic::CheckAccessCode(QStringLiteral("472815"));
    EXPECT_FALSE(coreState().ServiceMode);
    EXPECT_EQ(prompts.shown.size(), 1);
}

TEST_F(AccessModes, CodesWithUnpairedSurrogatesAreNeitherMatchedNorStored) {
    // The same bytes as "12?4" once in UTF-8, and yet a different text.
    ASSERT_EQ(loneSurrogateCode.toUtf8(), QByteArray("12?4"));
    // 1000 iterations are well below the cap and keep the test fast.
    const QString questionMarkHash = storedHash(QStringLiteral("12?4"), 1000);
    EXPECT_TRUE(AccessCodes::Matches(QStringLiteral("12?4"), questionMarkHash));
    EXPECT_FALSE(AccessCodes::Matches(loneSurrogateCode, questionMarkHash));
    // An unpaired low surrogate is refused just like the high one above.
    EXPECT_FALSE(AccessCodes::Matches(QStringLiteral("12") + QChar(char16_t(0xDC00)) + QStringLiteral("4"),
                                      questionMarkHash));
    // A whole surrogate pair is a character like any other.
    const QString pairCode = QStringLiteral("12\U0001F600");
    EXPECT_TRUE(AccessCodes::Matches(pairCode, storedHash(pairCode, 1000)));

    EXPECT_FALSE(AccessCodes::HashCode(loneSurrogateCode).has_value());
    // Refusal has to happen before anything is written, which the empty settings file confirms
    // below.
    EXPECT_FALSE(AccessCodes::StoreCode(AccessCodes::Kind::Factory, loneSurrogateCode));
    EXPECT_TRUE(settingsText().isEmpty()) << "nothing was stored";
    frmPasswordLogic::CheckAccessCode(loneSurrogateCode);
    EXPECT_FALSE(coreState().ServiceMode);
    EXPECT_EQ(prompts.shown.size(), 1);
}

// Covers an empty text, the bare code without a hash, a zero and a non-numeric count, another
// algorithm, and empty salt and hash fields. The second matters because it equals the typed code
// and still must not match.
TEST_F(AccessModes, DamagedStoredHashesNeverMatch) {
    for (const char* stored :
         {"", "472815", "pbkdf2-sha256$0$00$00", "pbkdf2-sha256$x$aa$bb", "md5$1$aa$bb", "pbkdf2-sha256$1$$"})
        EXPECT_FALSE(AccessCodes::Matches(QStringLiteral("472815"), QString::fromLatin1(stored))) << stored;
}

TEST_F(AccessModes, TheDialogCaptionOkAndCancel) {
    {
        frmPassword dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Access code"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("472815"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        EXPECT_FALSE(coreState().ServiceMode) << "cancel changes nothing";
    }
    // A new dialog after the cancelled one. Its caption was not affected, as service mode is still
    // off.
    frmPassword dialog;
    auto* code = dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    code->setText(QStringLiteral("472815"));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_TRUE(coreState().ServiceMode);
    EXPECT_TRUE(code->text().isEmpty()) << "the typed code does not linger";
    // Built while service mode is on, which is what changes the caption. The first dialog was
    // built with the mode off and had the plain one.
    frmPassword second;
    EXPECT_EQ(second.windowTitle(), QStringLiteral("Access code (FACTORY)"));
}
