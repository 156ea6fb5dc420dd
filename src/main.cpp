#include "app/ConnectWindow.h"
#include "app/WidgetPrompter.h"
#include "link/LinkState.h"
#include "link/Transport.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvix_II"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_TEXT));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Serial port for this run: a name (ttyUSB0) or a path."),
                                  QStringLiteral("port"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Close after <ms> (for smoke tests)."),
                                       QStringLiteral("ms"));
    parser.addOptions({port, quitAfter});
    parser.process(app);

    WidgetPrompter prompter;
    setPrompter(&prompter);

    modRegistry::EnumerateComPorts();
    if (parser.isSet(port))
        linkState().ComPort = parser.value(port);

    ConnectWindow window;
    window.show();
    QTimer::singleShot(0, &window, &ConnectWindow::connectToAnalyser);
    if (parser.isSet(quitAfter))
        QTimer::singleShot(parser.value(quitAfter).toInt(), &app, &QApplication::quit);
    const int rc = app.exec();
    setPrompter(nullptr);
    return rc;
}
