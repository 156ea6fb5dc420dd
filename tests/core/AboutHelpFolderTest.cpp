// The about boxes, the help viewer and the folder picker.
#include "common/EnglishTexts.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "common/SourceTree.h"
#include "core/AboutBoxes.h"
#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "core/LinkLabel.h"
#include "core/SettingsFile.h"
#include "core/frmDirSelect.h"
#include "core/frmHelp.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the desktop's browser and mail program.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Routes QDesktopServices::openUrl for these four schemes to the slot named here, so a link
    // clicked in a test ends up in opened and no real program starts.
    UrlCatcher() {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handlers are process-wide and point at this object, so they have to go with it. The
    // constructor and destructor must list the same schemes.
    ~UrlCatcher() override {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    // Called by name through the meta-object system: renaming this slot without changing the
    // string in the constructor still compiles, but the URLs no longer arrive.
    void open(const QUrl& url) { opened.append(url); }
};

// Sends a left press and release straight to the widget. sendEvent delivers synchronously, so
// whatever the click triggers directly has run when this returns, and the widget's window need not
// be shown.
void click(QWidget* widget) {
    const QPointF at(1, 1);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The last button argument is the state after the event. It is therefore NoButton here, while
    // the button that caused the event is still the left one.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// An edition with its settings file in a temporary data folder.
class CoreWindows : public ::testing::Test {
protected:
    // The global state is reset first, because the folders and names set afterwards would
    // otherwise be wiped again. The program folder gets its help subfolder here, so tests can
    // write pages into it directly.
    void SetUp() override {
        resetAppState();
        AppState& a = appState();
        a.DataFolder = dir.filePath(QStringLiteral("data"));
        a.ProgramFolder = dir.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(a.DataFolder));
        ASSERT_TRUE(QDir().mkpath(a.ProgramFolder + QStringLiteral("/help")));
        a.IniFileName = QStringLiteral("velor.ini");
        a.ProgramTitle = QStringLiteral("Orvix II");
        LoadEnglishTexts();
    }
    // Runs before the fixture's members are destroyed. Clearing the opener here keeps the global
    // CallerForm from pointing at a window that is about to go away.
    void TearDown() override {
        dialogOpener() = DialogOpener{};
        resetAppState();
    }

    // ASSERT_TRUE returns from the enclosing function, which must be void. A failed open is
    // reported, but it ends only this helper and not the calling test.
    void writeFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // googletest builds a new fixture object for each test, so each starts with an empty folder
    // that is deleted again afterwards.
    QTemporaryDir dir;
    ScriptedPrompter prompts;
};

using AboutBox = CoreWindows;

// The edition is switched in the global state before each box is built, and the box must reflect
// it in its object name, picture, site and number of model labels. The texts checked without an
// edition-specific value are the same for all five.
TEST_F(AboutBox, EachEditionGetsItsBoxPictureSiteAndModels) {
    const struct {
        const char* edition;
        const char* window;
        int picture; // -1: the Kelda box's own picture
        const char* site;
        int models;
    } cases[] = {
        {"velor", "frmAbout", 0, "https://www.example.com", 5},
        {"bralvent", "frmAbout", 1, "https://bralvent.example.com", 5},
        {"harlund", "frmAbout", 2, "https://harlund.example.com", 1},
        {"fluvan", "frmAbout", 0, "https://www.example.com", 1},
        {"kelda", "frmAboutKelda", -1, "https://kelda.example.com", 1},
    };
    for (const auto& c : cases) {
        appState().Edition = QString::fromLatin1(c.edition);
        // Created without a parent that would delete it, so the test owns the box and frees it at
        // the end of each round.
        std::unique_ptr<QDialog> box(modMain::CreateAboutBox(nullptr));
        EXPECT_EQ(box->objectName(), c.window) << c.edition;
        EXPECT_EQ(box->windowTitle(), "About the program") << c.edition;
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("Label5"))->text(), "Please visit our WEB site:");
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("lblModule"))->text(),
                  "Works with:");
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("Label3"))->text(), "Orvix II Software, v. 11.1.9");
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("lblWEB"))->text(), c.site) << c.edition;
        // Exactly one of the three pictures may be visible. For bralvent, picture is 1, so
        // picTitle0 and picTitle2 must be hidden. With -1 the loop never starts and the labels are
        // not looked up. isVisibleTo is used because the box itself is never shown, which would
        // make isVisible false for every label.
        for (int i = 0; i < 3 && c.picture >= 0; ++i)
            EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("picTitle%1").arg(i))->isVisibleTo(box.get()),
                      i == c.picture)
                << c.edition << " picture " << i;
        int models = 0;
        for (int i = 0; i < 5; ++i) {
            auto* model = box->findChild<QLabel*>(QStringLiteral("Label2_%1").arg(i));
            // A label that does not exist counts like a hidden one. The bool adds 0 or 1, so velor
            // reaches 5 and harlund 1.
            models += model && model->isVisibleTo(box.get());
        }
        EXPECT_EQ(models, c.models) << c.edition;
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("Label2_0"))->text(), "Orvix II") << c.edition;
    }
}

// The catcher lives through the whole test and its list is never cleared, so the sizes are running
// totals: 2 after the Kelda box, still 2 after the refused addresses, 3 after the bare host name.
TEST_F(AboutBox, OnlyWebAndMailLinksAreOpened) {
    UrlCatcher desktop;
    appState().Edition = QStringLiteral("kelda");
    ASSERT_TRUE(modMain::SaveIniValue(QStringLiteral("About"), QStringLiteral("MailKelda"),
                                      QStringLiteral("help@kelda.example.com")));
    {
        std::unique_ptr<QDialog> box(modMain::CreateAboutBox(nullptr));
        click(box->findChild<LinkLabel*>(QStringLiteral("lblWEB")));
        click(box->findChild<LinkLabel*>(QStringLiteral("lblMail")));
    }
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[0], QUrl(QStringLiteral("https://kelda.example.com")));
    // The subject is the program title set in SetUp. Its space must arrive encoded as %20, hence
    // the comparison in fully encoded form.
    EXPECT_EQ(desktop.opened[1].toString(QUrl::FullyEncoded),
              "mailto:help@kelda.example.com?subject=Orvix%20II");

    // An address from the settings file that is not a web page is not opened.
    appState().Edition = QStringLiteral("velor");
    // Each address is saved before a new box is built and clicked. UrlCatcher also handles the
    // file scheme, so a file address that got through would raise the total above 2.
    for (const char* address :
         {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "ftp://example.com"}) {
        ASSERT_TRUE(modMain::SaveIniValue(QStringLiteral("About"), QStringLiteral("WebMaker"),
                                          QString::fromLatin1(address)));
        std::unique_ptr<QDialog> box(modMain::CreateAboutBox(nullptr));
        click(box->findChild<LinkLabel*>(QStringLiteral("lblWEB")));
    }
    EXPECT_EQ(desktop.opened.size(), 2);

    // A bare host name is a web address.
    ASSERT_TRUE(modMain::SaveIniValue(QStringLiteral("About"), QStringLiteral("WebMaker"),
                                      QStringLiteral("www.example.org")));
    std::unique_ptr<QDialog> box(modMain::CreateAboutBox(nullptr));
    click(box->findChild<LinkLabel*>(QStringLiteral("lblWEB")));
    // Must be an ASSERT: with fewer entries, the index 2 below would be out of range.
    ASSERT_EQ(desktop.opened.size(), 3);
    EXPECT_EQ(desktop.opened[2].host(), "www.example.org");
}

using HelpWindow = CoreWindows;

// A pixel is 15 twips. 8000 / 15 = 533.3 gives 533 and 7000 / 15 = 466.7 gives 467. Going back,
// 533 * 15 is 7995 and not 8000, so a window that wrote its size unconditionally would change the
// setting a little on closing.
TEST_F(HelpWindow, ItsSizeIsKeptInTwips) {
    const QString help = QStringLiteral("Help");
    ASSERT_TRUE(modMain::SaveIniValue(help, QStringLiteral("form_width"), QStringLiteral("8000")));
    ASSERT_TRUE(modMain::SaveIniValue(help, QStringLiteral("form_height"), QStringLiteral("7000")));
    {
        frmHelp window;
        window.show();
        EXPECT_EQ(window.size(), QSize(533, 467));
        window.close();
    }
    // Unchanged, the window writes back exactly what it read.
    EXPECT_EQ(modMain::ReadIniValue(help, QStringLiteral("form_width"), {}), "8000");
    EXPECT_EQ(modMain::ReadIniValue(help, QStringLiteral("form_height"), {}), "7000");
    {
        frmHelp window;
        window.show();
        // After a real resize the new size is converted: 540 * 15 = 8100 and 480 * 15 = 7200. Both
        // divide evenly, so the next window gets the same pixels back.
        window.resize(540, 480);
        window.close();
    }
    EXPECT_EQ(modMain::ReadIniValue(help, QStringLiteral("form_width"), {}), "8100");
    EXPECT_EQ(modMain::ReadIniValue(help, QStringLiteral("form_height"), {}), "7200");
    frmHelp again;
    EXPECT_EQ(again.size(), QSize(540, 480));
}

// Two kinds of bad value: a text that is not numeric at all, and a number that cannot be a size.
// Both sides must fall back to 6500 / 15 = 433.3, which is 433 pixels.
TEST_F(HelpWindow, AStoredSizeThatIsNoNumberGivesTheDefault) {
    ASSERT_TRUE(
        modMain::SaveIniValue(QStringLiteral("Help"), QStringLiteral("form_width"), QStringLiteral("wide")));
    ASSERT_TRUE(
        modMain::SaveIniValue(QStringLiteral("Help"), QStringLiteral("form_height"), QStringLiteral("-5")));
    frmHelp window;
    EXPECT_EQ(window.size(), QSize(433, 433)); // 6500 twips
}

TEST_F(HelpWindow, ShowsAPageOfTheHelpFolderOrTheMissingFilePage) {
    writeFile(appState().ProgramFolder + QStringLiteral("/help/page.html"),
              "<html><body><p>Picking a block</p></body></html>");
    // This page really exists one level above the help folder. The missing-file text for
    // "../secret.html" therefore shows that leaving the folder is refused, not merely that nothing
    // was found.
    writeFile(appState().ProgramFolder + QStringLiteral("/secret.html"), "<html><body>secret</body></html>");
    frmHelp window;
    auto* browser = window.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
    window.LoadFile(QStringLiteral("page.html"));
    EXPECT_EQ(browser->toPlainText(), "Picking a block");
    for (const char* name : {"missing.html", "../secret.html", ""}) {
        window.LoadFile(QString::fromLatin1(name));
        EXPECT_EQ(browser->toPlainText(), "Brak pliku pomocy!") << name;
    }
}

// A plain TEST without the fixture, because it looks into the real source tree and not into the
// temporary program folder.
TEST(HelpResources, TheBlockPickerPageIsShipped) {
    const QString root = SourceTree();
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/resources/help/1-3-4_wyniki.html")));
}

// The folder picker opened by a window with a folder box.
class FolderPicker : public CoreWindows {
protected:
    // The base SetUp comes first, as it resets the state in which the opener is registered below.
    // The tree holds alpha with a subfolder inner, and an empty beta.
    void SetUp() override {
        CoreWindows::SetUp();
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tree/alpha/inner"))));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tree/beta"))));
        // Cleaned so that the paths the tests build from it can be compared as plain strings with
        // those of the picker.
        tree = QDir::cleanPath(dir.filePath(QStringLiteral("tree")));
        // The opener owns the box as its child. The picker is given only the window, so the object
        // name set next is what makes this the folder box.
        folderBox = new QLineEdit(&opener);
        folderBox->setObjectName(QStringLiteral("txtDirSelect"));
        folderBox->setText(QStringLiteral("before"));
        dialogOpener().CallerForm = &opener;
        picker = std::make_unique<frmDirSelect>();
        ASSERT_TRUE(picker->openFolderAt(tree));
    }

    QLineEdit* text() const { return picker->findChild<QLineEdit*>(QStringLiteral("Text1")); }
    QListWidget* folders() const { return picker->findChild<QListWidget*>(QStringLiteral("Dir1")); }
    // Makes the row current without activating it, which is what separates choosing a folder from
    // opening one. An unknown name yields a null item and leaves no row current.
    void highlight(const QString& name) {
        folders()->setCurrentItem(folders()->findItems(name, Qt::MatchExactly).value(0));
    }
    void press(const char* button) { picker->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

    // Declared before picker, so the picker is destroyed first and its opener outlives it.
    QWidget opener;
    QLineEdit* folderBox = nullptr;
    std::unique_ptr<frmDirSelect> picker;
    QString tree;
};

TEST_F(FolderPicker, OkHandsTheChosenPathToTheOpener) {
    EXPECT_EQ(text()->text(), tree);
    highlight(QStringLiteral("beta"));
    EXPECT_EQ(text()->text(), tree + QStringLiteral("/beta"));
    press("Command1");
    EXPECT_EQ(folderBox->text(), tree + QStringLiteral("/beta"));
    EXPECT_EQ(picker->result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(FolderPicker, OpeningFoldersAndGoingUp) {
    // Emits the list's own signal in place of a double click or Enter, which needs no visible
    // window or mouse position.
    emit folders()->itemActivated(folders()->findItems(QStringLiteral("alpha"), Qt::MatchExactly).value(0));
    EXPECT_EQ(picker->openFolder(), tree + QStringLiteral("/alpha"));
    EXPECT_EQ(text()->text(), tree + QStringLiteral("/alpha"));
    EXPECT_EQ(folders()->count(), 2); // ".." and "inner"
    // The row is looked up afresh because opening alpha has refilled the list.
    emit folders()->itemActivated(folders()->findItems(QStringLiteral(".."), Qt::MatchExactly).value(0));
    EXPECT_EQ(picker->openFolder(), tree);
    // A failed call returns false and must leave the open folder as it was.
    EXPECT_FALSE(picker->openFolderAt(tree + QStringLiteral("/gone")));
    EXPECT_EQ(picker->openFolder(), tree);
}

TEST_F(FolderPicker, AVolumeShowsItsRootBeforeAnyFolderIsChosen) {
    picker->chooseVolume(QStringLiteral("/"));
    EXPECT_EQ(text()->text(), "/");
    EXPECT_EQ(picker->openFolder(), "/");
    // A volume that is not there is ignored.
    picker->openFolderAt(tree);
    // The picker is back in tree at this point, so any reaction to the missing volume would show
    // in the folder or in the text.
    picker->chooseVolume(tree + QStringLiteral("/no-such-volume"));
    EXPECT_EQ(picker->openFolder(), tree);
    EXPECT_EQ(text()->text(), tree);
}

TEST_F(FolderPicker, CancelWritesNothing) {
    // Changes the choice first, so that Cancel has something to discard. "before" is the text set
    // in SetUp.
    highlight(QStringLiteral("alpha"));
    press("Command2");
    EXPECT_EQ(folderBox->text(), "before");
    EXPECT_EQ(picker->result(), QDialog::Rejected);
}

TEST_F(FolderPicker, AnOpenerWithoutAFolderBoxGetsAnErrorAndThePickerStays) {
    QWidget stranger;
    // The cast gives both list elements the type QWidget*, without which the loop's list type
    // could not be deduced. The loop variable hides the fixture's own opener.
    for (QWidget* opener : {&stranger, static_cast<QWidget*>(nullptr)}) {
        // Replaced after the picker was built, so this also pins that the opener is read when OK
        // is pressed.
        dialogOpener().CallerForm = opener;
        prompts.shown.clear();
        // Without this the picker would be hidden all along, and the visibility check below could
        // not tell whether it stayed open.
        picker->show();
        press("Command1");
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
        EXPECT_TRUE(prompts.shown[0].text.startsWith("Error: Dir Selection\r\n"))
            << prompts.shown[0].text.toStdString();
        EXPECT_TRUE(picker->isVisible());
    }
    EXPECT_EQ(folderBox->text(), "before");
}

} // namespace

#include "AboutHelpFolderTest.moc"
