#pragma once

#include <QApplication>
#include <QFont>

// The program's text font, DejaVu Sans (the stand-in start-up installs where the program folder
// holds no font of its own), for every window a test opens while this lives; the font before is
// restored after. Only the family changes, the size stays the platform's: a bare
// QFont("DejaVu Sans") carries 12 points and would leave every later test of the run with larger
// windows than the program shows.
class ProgramFont {
public:
    ProgramFont() : saved_(QApplication::font()) {
        QFont font = saved_;
        font.setFamily(QStringLiteral("DejaVu Sans"));
        QApplication::setFont(font);
    }
    ~ProgramFont() { QApplication::setFont(saved_); }
    ProgramFont(const ProgramFont&) = delete;
    ProgramFont& operator=(const ProgramFont&) = delete;

private:
    QFont saved_;
};
