#include "core/Fonts.h"

#include "core/AppState.h"
#include "core/FileRoutines.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QWidget>

#include <initializer_list>

namespace {

// Families of the files registered in this run, by canonical path.
QHash<QString, QStringList>& registeredFiles() {
    static QHash<QString, QStringList> files;
    return files;
}

struct StandIn {
    const char* family;
    const char* file; // where Debian installs it, for a font database that lacks the family
};

// The first stand-in the font database knows or that registers from its file; empty when none.
QString firstStandIn(std::initializer_list<StandIn> candidates) {
    const QStringList known = QFontDatabase::families();
    // All family names are tried before any file is registered, so a later candidate that is
    // already installed wins over an earlier one that would have to be loaded from its file.
    for (const StandIn& s : candidates)
        if (known.contains(QLatin1String(s.family)))
            return QString::fromLatin1(s.family);
    for (const StandIn& s : candidates) {
        const QFileInfo file(QString::fromLatin1(s.file));
        clsInstallFont font;
        // absolutePath() ends without a slash; setPathTTF puts it back, so that Install can join
        // folder and name directly.
        font.setPathTTF(file.absolutePath());
        font.setFontTTF(file.fileName());
        const QStringList families = font.Install();
        if (!families.isEmpty())
            return families.first();
    }
    return {};
}

} // namespace

void clsInstallFont::setPathTTF(const QString& folder) {
    m_path = folder.trimmed();
    if (!m_path.isEmpty() && !m_path.endsWith(u'/'))
        m_path += u'/';
}

void clsInstallFont::setFontTTF(const QString& fileName) {
    m_font = fileName.trimmed();
}

QStringList clsInstallFont::Install() {
    if (m_path.isEmpty() || m_font.isEmpty())
        return {};
    const QString path = m_path + m_font;
    if (!modMain::FileExists(path))
        return {};
    // The canonical path resolves links and "..", so different spellings of one file share a
    // single cache entry.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    auto& files = registeredFiles();
    if (const auto it = files.constFind(canonical); it != files.constEnd())
        return *it;
    const int id = QFontDatabase::addApplicationFont(canonical);
    // A failed registration is not cached, so the next call for the same file tries it again.
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    files.insert(canonical, families);
    return families;
}

namespace modMain {

QStringList InstallFontFile(const QString& fontFile) {
    clsInstallFont font;
    font.setFontTTF(fontFile);
    font.setPathTTF(ProgramFolder());
    return font.Install();
}

void InstallProgramFonts() {
    AppState& app = appState();
    QStringList families = InstallFontFile(QStringLiteral("ARIALUNI.TTF"));
    app.UnicodeFontFamily =
        !families.isEmpty()
            ? families.first()
            : firstStandIn({{"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                            {"Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"}});
    families = InstallFontFile(QStringLiteral("digital-7.ttf"));
    app.DigitalFontFamily =
        !families.isEmpty()
            ? families.first()
            : firstStandIn({{"DSEG7 Classic", "/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf"}});
}

void UseProgramTextFont(QWidget& window) {
    // An empty family means that no text font was found; the window then keeps the font it has.
    const QString& family = appState().UnicodeFontFamily;
    if (family.isEmpty())
        return;
    QFont font = window.font();
    font.setFamily(family);
    window.setFont(font);
}

} // namespace modMain
