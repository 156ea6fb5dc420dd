// The live results' settings: [Results] as the window keeps it, bad values, and the result-file
// keys of [MainSettings].
#include "data/results/ResultSettings.h"
#include "blocks/BlockState.h"
#include "common/FileFixtures.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "core/AppState.h"
#include "core/SettingsFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks how the live results' settings are read from the settings file, corrected and written
// back. A test writes the file's text with settings() and then calls the reading functions, which
// look it up through the application state. SetUp must therefore set the data folder and file name
// first. Which block numbers are accepted depends on the shared block table, so both states are
// reset before and after a test.
class ResultSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        resetBlockState();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        // Only these four blocks are active, among them the first and 63, the highest number the
        // cases accept. Any other number has to read as none.
        for (int block : {0, 3, 17, 63})
            blockState().BlockTable[block].Active = true;
    }
    void TearDown() override {
        resetAppState();
        resetBlockState();
    }
    void settings(const QByteArray& text) { writeTestFile(modMain::SettingsFilePath(), text); }

    QTemporaryDir dataFolder;
    ScriptedPrompter prompts;
};

// 255 stands for no block. 4 lies inside the table but is not active, 64 is past its end, and 256
// must not wrap round to block 0. Blanks around a number are allowed.
TEST_F(ResultSettingsFile, BlocksThatAreNoActiveBlockBecomeNone) {
    const struct Case {
        const char* text;
        int block;
    } cases[] = {
        {"3", 3},     {" 17 ", 17}, {"63", 63},  {"4", 255},   {"64", 255},  {"100", 255},
        {"255", 255}, {"256", 255}, {"-1", 255}, {"abc", 255}, {"3.5", 255}, {"", 255},
    };
    for (const Case& c : cases) {
        settings("[Results]\r\ncmbResults_4=" + QByteArray(c.text) + "\r\n");
        EXPECT_EQ(results::ReadResultSettings({}).blocks[4], c.block) << c.text;
    }
    // BlockSetting looks at the range alone: 4 passes here although ReadResultSettings turned it
    // into 255 above.
    EXPECT_EQ(results::BlockSetting("300"), 255);
    EXPECT_EQ(results::BlockSetting("4"), 4);
}

TEST_F(ResultSettingsFile, MarksPeriodAndPathReadAsTheWindowWroteThem) {
    settings("[Results]\r\nchkSave_0=1\r\nchkSave_1=0\r\nchkSave_2=x\r\nchkSave_3=7\r\nReadOuts=5\r\n"
             "SaveFile=/tmp/r.csv\r\n");
    const results::ResultSettings s = results::ReadResultSettings("/default.csv");
    // Any number but 0 sets a mark and is kept as 1, so 7 becomes 1; a text that is no number
    // leaves it off.
    EXPECT_EQ((std::vector<int>(s.recordFlags.begin(), s.recordFlags.end())),
              (std::vector<int>{1, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.periodIndex, 5);
    EXPECT_EQ(s.filePath, "/tmp/r.csv");
    // The period is an index from 0 to 5. Anything else falls back to 0 and is not moved to the
    // nearest end.
    for (const char* outside : {"6", "-1", "two"}) {
        settings("[Results]\r\nReadOuts=" + QByteArray(outside) + "\r\n");
        EXPECT_EQ(results::ReadResultSettings({}).periodIndex, 0) << outside;
    }
    settings("");
    const results::ResultSettings defaults = results::ReadResultSettings("/default.csv");
    EXPECT_EQ(defaults.filePath, "/default.csv");
    EXPECT_EQ(defaults.blocks[9], 255);

    results::ResultSettings saved = s;
    saved.blocks[2] = 17;
    saved.filePath = dataFolder.filePath("x.csv");
    ASSERT_TRUE(results::SaveResultSettings(saved));
    const results::ResultSettings back = results::ReadResultSettings({});
    EXPECT_EQ(back.blocks, saved.blocks);
    EXPECT_EQ(back.recordFlags, saved.recordFlags);
    EXPECT_EQ(back.periodIndex, 5);
    EXPECT_EQ(back.filePath, saved.filePath);
    // The raw keys are read as well, since a key name wrong in both saving and reading would pass
    // the comparison above.
    EXPECT_EQ(modMain::ReadIniValue("Results", "cmbResults_2", {}), "17");
    EXPECT_EQ(modMain::ReadIniValue("Results", "chkSave_3", {}), "1");
}

TEST_F(ResultSettingsFile, TheMainSettingsKeysGiveHeaderAndRotation) {
    // The header is on unless the key says otherwise, and rotation is off unless asked for, with 5
    // MB when the size is absent or no number. The huge size is held at 8796093022207 MB, the most
    // whole megabytes whose byte count still fits a qint64.
    const struct Case {
        const char* text;
        bool headerOn;
        std::optional<qint64> limit;
    } cases[] = {
        {"", true, std::nullopt},
        {"ResultHead=0\r\n", false, std::nullopt},
        {"ResultHead=2\r\n", false, std::nullopt},
        {"ResultSize=1\r\n", true, 5 * 1024 * 1024},
        {"ResultSize=True\r\nResultSizeMB=2\r\n", true, 2 * 1024 * 1024},
        {"ResultSize=0\r\nResultSizeMB=2\r\n", true, std::nullopt},
        {"ResultSize=1\r\nResultSizeMB=x\r\n", true, 5 * 1024 * 1024},
        {"ResultSize=1\r\nResultSizeMB=99999999999999999\r\n", true,
         std::numeric_limits<qint64>::max() / (1024 * 1024) * (1024 * 1024)},
    };
    for (const Case& c : cases) {
        settings("[MainSettings]\r\n" + QByteArray(c.text));
        const results::ResultFileRules rules = results::ReadResultFileRules();
        EXPECT_EQ(rules.headerOn, c.headerOn) << c.text;
        EXPECT_EQ(rules.sizeLimit, c.limit) << c.text;
    }
}

} // namespace
