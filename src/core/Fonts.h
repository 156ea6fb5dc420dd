#pragma once

#include <QString>
#include <QStringList>

// Registers one font file for this run of the program. Nothing is written to the system's
// font folders: the font is known to this program only.
class clsInstallFont {
public:
    // Folder of the font file; blanks at both ends are dropped and a trailing "/" is added.
    void setPathTTF(const QString& folder);
    const QString& PathTTF() const { return m_path; }
    // File name of the font; blanks at both ends are dropped.
    void setFontTTF(const QString& fileName);
    const QString& FontTTF() const { return m_font; }

    // Registers PathTTF + FontTTF and returns its font families; a file registered before
    // gives its families again without a second registration. Empty when a name is missing or
    // the file is absent or holds no font.
    QStringList Install();

private:
    QString m_path;
    QString m_font;
};

class QWidget;

namespace modMain {

// Registers fontFile from the program folder; its families, or empty when it is not there.
QStringList InstallFontFile(const QString& fontFile);

// Registers the program's text font ("ARIALUNI.TTF") and seven-segment font ("digital-7.ttf")
// from the program folder when they are there. Where one is missing, a free font of the system
// stands in: DejaVu Sans or Noto Sans for texts, DSEG7 Classic for live values. Sets
// appState().UnicodeFontFamily and DigitalFontFamily.
void InstallProgramFonts();

// Gives window (and so its controls) the program's text font family where one was installed,
// keeping the size the window had: a bare QFont(family) would also set 12 points.
void UseProgramTextFont(QWidget& window);

} // namespace modMain
