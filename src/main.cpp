#include "app/AppStartup.h"
#include "app/MDIGlowne.h"
#include "app/WidgetPrompter.h"
#include "core/ProgramEnd.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvix_II"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Serial port for this run: a name (ttyUSB0) or a path."),
                                  QStringLiteral("port"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Close after <ms> (for smoke tests)."),
                                       QStringLiteral("ms"));
    parser.addOptions({port, quitAfter});
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("\"service\" or \"factory\""));
    parser.process(app);

    // A timed smoke run answers no boxes: they go to the log instead of waiting on screen.
    WidgetPrompter prompter;
    if (!parser.isSet(quitAfter))
        setPrompter(&prompter);

    modMain::StartupOptions options;
    options.programFileName = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    options.words = parser.positionalArguments();
    options.portOverride = parser.value(port);
    if (parser.isSet(quitAfter)) {
        // Smoke runs report what the status bar shows of the analyser, then close the main
        // window as a user would.
        QTimer::singleShot(parser.value(quitAfter).toInt(), &app, [] {
            MDIGlowne* w = mainWindow();
            if (w)
                std::printf("device: %s\n", qPrintable(w->panel(QStringLiteral("device"))->text()));
            std::fflush(stdout);
            if (w)
                w->close();
            else
                modMain::EndProgram(0);
        });
    }
    modMain::Main(options);
    // The start-up runs the event loop in its waits, so the end may have been asked for already.
    const int rc = modMain::RunMainLoop();
    setPrompter(nullptr);
    return rc;
}
