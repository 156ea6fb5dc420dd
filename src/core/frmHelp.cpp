/*
 * Shows a help page from the help folder in a text browser and keeps the window's size between
 * uses. ShowHelp creates or reuses the window and passes the page name to LoadFile, which checks
 * that the page lies directly in the folder. A clicked link comes back through onLinkClicked,
 * which hands it to OpenLink, scrolls, or calls LoadFile again, so that the folder check covers
 * links too. The constructor reads the size in twips and closeEvent writes it back.
 */
#include "core/frmHelp.h"

#include "core/AppState.h"
#include "core/FileRoutines.h"
#include "core/Links.h"
#include "core/SettingsFile.h"
#include "core/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("Help");
const QString WidthKey = QStringLiteral("form_width");
const QString HeightKey = QStringLiteral("form_height");

// A stored size in twips; a text that is no positive whole number gives the default.
int storedTwips(const QString& key) {
    bool ok = false;
    const int value =
        modMain::ReadIniValue(Section, key, QString::number(frmHelp::DefaultTwips)).trimmed().toInt(&ok);
    // "7000" gives 7000; "0" and "-5" convert well but fail the sign check and give 6500, as "abc"
    // does.
    return ok && value > 0 ? value : frmHelp::DefaultTwips;
}

QString helpFolder() {
    return QDir::cleanPath(modMain::ProgramFolder() + QStringLiteral("/help"));
}
} // namespace

const QString frmHelp::MissingPage = QStringLiteral("<html><body>Brak pliku pomocy!</body></html>");

frmHelp::frmHelp(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help"));
    // CustomizeWindowHint switches off the default title bar hints, so the title and the close
    // button have to be asked for again.
    setWindowFlags(
        (windowFlags() | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint) &
        ~Qt::WindowMinMaxButtonsHint);
    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    // Links are checked before anything is followed.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &frmHelp::onLinkClicked);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);

    storedTwips_ = QSize(storedTwips(WidthKey), storedTwips(HeightKey));
    loadedPixels_ = QSize(TwipsToPixels(storedTwips_.width()), TwipsToPixels(storedTwips_.height()));
    resize(loadedPixels_);
}

void frmHelp::LoadFile(const QString& name) {
    const QString path = helpFolder() + u'/' + name;
    // Only a page inside the help folder: a name cannot lead elsewhere.
    const bool inside =
        !name.isEmpty() && QFileInfo(path).absolutePath() == QFileInfo(helpFolder()).absoluteFilePath();
    // The name "sub/a.html" has the folder help/sub, not help, and so gives the missing page even
    // where the file exists.
    if (inside && modMain::FileExists(path))
        browser_->setSource(QUrl::fromLocalFile(path));
    else
        browser_->setHtml(MissingPage);
}

void frmHelp::onLinkClicked(const QUrl& url) {
    if (modMain::IsOpenableLink(url)) {
        modMain::OpenLink(url);
        return;
    }
    // Other pages of the help folder open here; anything else is not followed.
    const QUrl target = browser_->source().resolved(url);
    // Compared without fragments, a link from a page to "#part" in the same page is equal: it only
    // scrolls, and the page is not loaded again.
    if (target.adjusted(QUrl::RemoveFragment) == browser_->source().adjusted(QUrl::RemoveFragment)) {
        browser_->scrollToAnchor(url.fragment());
        return;
    }
    if (target.isLocalFile() &&
        QFileInfo(target.toLocalFile()).absolutePath() == QFileInfo(helpFolder()).absoluteFilePath())
        LoadFile(QFileInfo(target.toLocalFile()).fileName());
}

// The whole size is compared: when only the width was changed, the height is converted from pixels
// as well.
void frmHelp::closeEvent(QCloseEvent* event) {
    const QSize twips =
        size() == loadedPixels_ ? storedTwips_ : QSize(PixelsToTwips(width()), PixelsToTwips(height()));
    modMain::SaveIniValue(Section, WidthKey, QString::number(twips.width()));
    modMain::SaveIniValue(Section, HeightKey, QString::number(twips.height()));
    QWidget::closeEvent(event);
}

namespace modMain {

void ShowHelp(const QString& name) {
    static QPointer<frmHelp> window;
    // WA_DeleteOnClose destroys a closed window and the QPointer then turns null, so the next call
    // builds a new one, which reads the saved size again.
    if (!window) {
        window = new frmHelp(QApplication::activeWindow());
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->LoadFile(name);
    window->show();
    window->raise();
}

} // namespace modMain
