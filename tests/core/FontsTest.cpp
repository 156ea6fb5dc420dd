#include "core/Fonts.h"
#include "common/QtPrinters.h"
#include "core/AppState.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString dejaVuFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

TEST(InstallFont, FolderAndFileNamesAreTidied) {
    clsInstallFont font;
    font.setPathTTF(QStringLiteral(" /opt/orvix "));
    font.setFontTTF(QStringLiteral("  digital-7.ttf "));
    EXPECT_EQ(font.PathTTF(), "/opt/orvix/");
    EXPECT_EQ(font.FontTTF(), "digital-7.ttf");
    font.setPathTTF(QStringLiteral("/opt/orvix/"));
    EXPECT_EQ(font.PathTTF(), "/opt/orvix/");
}

// The program reads and writes files in the working folder (calibration records), so no
// installation may leave it changed: after each one it is still the fixture's own folder. The
// installations that end early (no name, no file, not a font) are checked as well as those
// that register a font: a folder change without its way back shows there first.
class ProgramFonts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(work.isValid());
        resetAppState();
        appState().ProgramFolder = dir.path();
        runnerFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        workingFolder = QDir::currentPath();
    }
    void TearDown() override {
        EXPECT_EQ(QDir::currentPath(), workingFolder);
        QDir::setCurrent(runnerFolder);
        resetAppState();
    }

    void expectWorkingFolderKept(const char* after) const {
        EXPECT_EQ(QDir::currentPath(), workingFolder) << "after " << after;
    }

    QTemporaryDir dir;
    QTemporaryDir work;
    QString runnerFolder;
    QString workingFolder;
};

TEST_F(ProgramFonts, MissingFilesAndNamesAreSkippedSilently) {
    clsInstallFont font;
    EXPECT_TRUE(font.Install().isEmpty());
    expectWorkingFolderKept("no names");
    font.setPathTTF(dir.path());
    font.setFontTTF(QStringLiteral("ARIALUNI.TTF"));
    EXPECT_TRUE(font.Install().isEmpty());
    expectWorkingFolderKept("no file");

    QFile notAFont(dir.filePath(QStringLiteral("ARIALUNI.TTF")));
    ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
    notAFont.write("not a font");
    notAFont.close();
    EXPECT_TRUE(font.Install().isEmpty());
    expectWorkingFolderKept("a file that is not a font");
    EXPECT_TRUE(modMain::InstallFontFile(QStringLiteral("ARIALUNI.TTF")).isEmpty());
    expectWorkingFolderKept("the program's font file that is not a font");
}

TEST_F(ProgramFonts, AFontFileBesideTheProgramIsRegisteredOnce) {
    if (!QFile::exists(dejaVuFile))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // Any TrueType file serves as the program's text font.
    ASSERT_TRUE(QFile::copy(dejaVuFile, dir.filePath(QStringLiteral("ARIALUNI.TTF"))));
    const QStringList families = modMain::InstallFontFile(QStringLiteral("ARIALUNI.TTF"));
    expectWorkingFolderKept("a registration");
    ASSERT_FALSE(families.isEmpty());
    EXPECT_EQ(families.first(), "DejaVu Sans");
    EXPECT_TRUE(QFontDatabase::families().contains("DejaVu Sans"));
    EXPECT_EQ(modMain::InstallFontFile(QStringLiteral(" ARIALUNI.TTF")), families); // a second start
    expectWorkingFolderKept("a file registered before");
}

TEST_F(ProgramFonts, FreeFontsStandInWhenTheProgramFolderHasNone) {
    modMain::InstallProgramFonts();
    if (QFile::exists(QStringLiteral("/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf"))) {
        EXPECT_EQ(appState().DigitalFontFamily, "DSEG7 Classic");
    }
    if (QFile::exists(dejaVuFile)) {
        EXPECT_EQ(appState().UnicodeFontFamily, "DejaVu Sans");
    }
}

} // namespace
