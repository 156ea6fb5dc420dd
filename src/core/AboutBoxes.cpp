/*
 * Supplies the program title and the contact addresses for the about boxes, and creates and shows
 * the box that matches the running edition. Addresses come from one settings section, each with a
 * built-in default. Showing blocks until the user closes the box, and only then is the opener's
 * callback run.
 */
#include "core/AboutBoxes.h"

#include "core/AppState.h"
#include "core/ProgramVersion.h"
#include "core/SettingsFile.h"
#include "core/frmAbout.h"
#include "core/frmAboutKelda.h"

namespace modMain {

namespace {
// Where the about boxes' addresses are kept, with neutral defaults.
const QString Section = QStringLiteral("About");
} // namespace

QString ProgramTitleWithVersion() {
    // The arg calls bind to the literal, not to the joined string, so a "%1" inside ProgramTitle
    // would stay untouched.
    return appState().ProgramTitle + QStringLiteral(" Software, v. %1.%2.%3")
                                         .arg(ProgramVersionMajor)
                                         .arg(ProgramVersionMinor)
                                         .arg(ProgramVersionRevision);
}

QString EditionWebAddress(const QString& edition) {
    if (edition == u"harlund")
        return ReadIniValue(Section, QStringLiteral("WebHarlund"),
                            QStringLiteral("https://harlund.example.com"));
    if (edition == u"bralvent")
        return ReadIniValue(Section, QStringLiteral("WebBralvent"),
                            QStringLiteral("https://bralvent.example.com"));
    if (edition == u"kelda")
        return ReadIniValue(Section, QStringLiteral("WebKelda"), QStringLiteral("https://kelda.example.com"));
    // Any other edition name, including an empty one, ends up here.
    return ReadIniValue(Section, QStringLiteral("WebMaker"), QStringLiteral("https://www.example.com"));
}

QString KeldaMailAddress() {
    return ReadIniValue(Section, QStringLiteral("MailKelda"), QStringLiteral("service@example.com"));
}

QDialog* CreateAboutBox(QWidget* owner) {
    if (appState().Edition == u"kelda")
        return new frmAboutKelda(owner);
    return new frmAbout(owner);
}

void ShowAbout(QWidget* owner, const std::function<void()>& whenClosed) {
    QDialog* box = CreateAboutBox(owner);
    // The box is deleted once it closes, so the pointer must not be used after exec returns.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->exec();
    // The callback is empty by default, and calling an empty std::function throws.
    if (whenClosed)
        whenClosed();
}

} // namespace modMain
