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

TEST(InstallFont, MissingFilesAndNamesAreSkippedSilently) {
    QTemporaryDir dir;
    clsInstallFont font;
    EXPECT_TRUE(font.Install().isEmpty()); // no names
    font.setPathTTF(dir.path());
    font.setFontTTF(QStringLiteral("ARIALUNI.TTF"));
    EXPECT_TRUE(font.Install().isEmpty()); // no file

    QFile notAFont(dir.filePath(QStringLiteral("ARIALUNI.TTF")));
    ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
    notAFont.write("not a font");
    notAFont.close();
    EXPECT_TRUE(font.Install().isEmpty());
}

class ProgramFonts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetAppState();
        appState().ProgramFolder = dir.path();
        workingFolder = QDir::currentPath();
    }
    void TearDown() override {
        EXPECT_EQ(QDir::currentPath(), workingFolder); // the base language file is still found
        resetAppState();
    }

    QTemporaryDir dir;
    QString workingFolder;
};

TEST_F(ProgramFonts, AFontFileBesideTheProgramIsRegisteredOnce) {
    if (!QFile::exists(dejaVuFile))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // Any TrueType file serves as the program's text font.
    ASSERT_TRUE(QFile::copy(dejaVuFile, dir.filePath(QStringLiteral("ARIALUNI.TTF"))));
    const QStringList families = modMain::InstallFontFile(QStringLiteral("ARIALUNI.TTF"));
    ASSERT_FALSE(families.isEmpty());
    EXPECT_EQ(families.first(), "DejaVu Sans");
    EXPECT_TRUE(QFontDatabase::families().contains("DejaVu Sans"));
    EXPECT_EQ(modMain::InstallFontFile(QStringLiteral(" ARIALUNI.TTF")), families); // a second start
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
