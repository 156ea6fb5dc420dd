/*
 * Fills the shared text dictionary in two layers: the default file is parsed first and the file of
 * the current marker over it, so a key that the chosen file lacks keeps its default text.
 * LanguageLoad and ChangeLanguage both go through load, which reads each file into m_lines and
 * passes those lines to the parser. The marker decides the file name and the character set, so it
 * has to be set before load runs. Failures are shown in boxes and come back as false;
 * ChangeLanguage then puts the former marker back and loads again.
 */
#include "core/Lang.h"

#include "core/AppState.h"
#include "core/FileRoutines.h"
#include "core/LanguageFile.h"
#include "core/Prompter.h"

#include <QFile>
#include <QLocale>

namespace {

const QString boxTitle = QStringLiteral("Language load");
// Error number of a 32-bit code that is no character (that of an invalid argument).
constexpr int invalidCharacterCode = 5;
const QString reinstallAdvice =
    QStringLiteral("Zalecamy zainstalowac ponownie program dla pelnej funkcjonalnosci");

// Both files sit beside the program.
QString languagePath(const QString& marker) {
    return modMain::ProgramFolder() + QStringLiteral("/slang_") + marker + QStringLiteral(".lng");
}

// What the program goes on in when the chosen file did not load.
void reportChosenNotLoaded(bool baseLoaded) {
    if (baseLoaded)
        prompter().information(boxTitle,
                               QStringLiteral("Przepraszamy. Nie udalo sie zaladowac wybranego jezyka, "
                                              "program bedzie dzialal w jezyku angielskim.\n") +
                                   reinstallAdvice);
    else
        prompter().error(boxTitle,
                         QStringLiteral("Przepraszamy. Nie udalo sie zaladowac jezyka do programu\n") +
                             reinstallAdvice);
}

} // namespace

// Neither a dot nor a slash gets through, so the path built from the marker stays directly in the
// program folder. An empty marker passes, since load puts "gb" in its place.
bool clsLang::IsValidMarker(const QString& marker) {
    for (const QChar c : marker) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

bool clsLang::SetMarker(const QString& marker) {
    if (!IsValidMarker(marker))
        return false;
    m_marker = marker;
    return true;
}

bool clsLang::LanguageLoad() {
    return load(true);
}

bool clsLang::ChangeLanguage(const QString& marker) {
    // Taken before m_marker can change: both the comparison below and the way back after a failed
    // load need the old value.
    strMarker_Prev = m_marker;
    if (IsValidMarker(marker) && modMain::FileExists(languagePath(marker)))
        m_marker = marker;
    const bool changed = m_marker != strMarker_Prev;
    // After a real change the fallback box is held back, because the previous language is about to
    // return and the box would name the wrong one.
    if (load(!changed))
        return changed;
    if (changed) {
        // The read error has been shown; the language in use stays, also in the settings file.
        m_marker = strMarker_Prev;
        // The failed attempt has already parsed the default texts over the dictionary and set the
        // character set of the new marker. Going from "ru" to an unreadable "cn" leaves 136 in
        // intCharset until this call sets 204 again.
        LanguageLoad();
    }
    return false;
}

bool clsLang::load(bool reportFallback) {
    if (m_marker.isEmpty())
        m_marker = QStringLiteral("gb");
    ReadLocaleSeparators();
    intCharset = m_marker == u"cn" ? 136 : m_marker == u"ru" ? 204 : 238;

    // Reading is what can fail: parsing takes every line it is given.
    bool baseLoaded = false;
    const QString basePath = languagePath(QStringLiteral("default"));
    // A missing default file gets no box of its own; it only changes which text
    // reportChosenNotLoaded shows.
    if (modMain::FileExists(basePath) && ReadLanguageFile(basePath)) {
        modMain::ParseLanguageLines(m_lines, appState().TextDictionary);
        baseLoaded = true;
    }

    const QString chosenPath = languagePath(m_marker);
    const bool chosenLoaded = modMain::FileExists(chosenPath) && ReadLanguageFile(chosenPath);
    if (chosenLoaded)
        modMain::ParseLanguageLines(m_lines, appState().TextDictionary);
    else if (reportFallback)
        reportChosenNotLoaded(baseLoaded);
    // The fuel names are dictionary texts.
    modMain::InitFuelTable();
    return chosenLoaded;
}

void clsLang::ReadLocaleSeparators() {
    const QLocale system = QLocale::system();
    strSepDecimental = system.decimalPoint();
    strSepThousand = system.groupSeparator();
}

bool clsLang::ReadLanguageFile(const QString& path) {
    // Emptied first, so a read that fails cannot leave the lines of the previous file behind.
    m_lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompter().error(boxTitle,
                         QStringLiteral("Blad podczas odczytania pliku, linia: 0\nFile: %1\nError number: %2")
                             .arg(path, QString::number(int(file.error()))));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const modMain::LanguageLines decoded = modMain::DecodeLanguageLines(bytes);
    // The warning does not stop the load: the lines are still used, one character per byte.
    if (decoded.encoding == modMain::LanguageEncoding::Utf8)
        prompter().message(
            Prompter::Icon::None, modMain::DefaultTitle(),
            QStringLiteral("Kodowanie pliku jezykowego to: UTF-8.Plik nie zostanie odczytany poprawnie!"),
            Prompter::Buttons::Ok);
    // readAll returns whatever it got, so a read error shows only in file.error(). The line number
    // in the box is the count of completed lines: a bad code in the third line reports 2.
    if (!decoded.ok || file.error() != QFileDevice::NoError) {
        prompter().error(
            boxTitle, QStringLiteral("Blad podczas odczytania pliku, linia: %1\nFile: %2\nError number: %3")
                          .arg(QString::number(decoded.lines.size()), path,
                               QString::number(decoded.ok ? int(file.error()) : invalidCharacterCode)));
        return false;
    }
    m_lines = decoded.lines;
    return true;
}
