// orvix-sim: the simulated analyser, for trying the program and for tests without hardware.
#include "SimBus.h"
#include "SimDisplays.h"
#include "SimDiscovery.h"
#include "SimIrModule.h"
#include "SimMemories.h"
#include "SimPty.h"
#include "SimReports.h"
#include "SimStandAloneIr.h"
#include "SimTcpServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// "ir,elch,ir-co": what each of the three slots holds.
std::optional<sim::DemoSlots> parseSlots(const QString& text) {
    // Empty entries are kept by split, so "ir,,elch" has three names and fails on the empty one
    // below. An unused slot has to be written as none.
    const QStringList names = text.split(u',');
    if (names.size() != 3)
        return std::nullopt;
    sim::DemoSlots kinds{};
    for (int i = 0; i < 3; ++i) {
        // Spaces and capitals do not matter: " IR, Elch,none" is accepted.
        const QString name = names[i].trimmed().toLower();
        if (name == u"ir")
            kinds[std::size_t(i)] = sim::SlotKind::Ir;
        else if (name == u"ir-co")
            kinds[std::size_t(i)] = sim::SlotKind::IrCo;
        else if (name == u"ir-ch4")
            kinds[std::size_t(i)] = sim::SlotKind::IrCh4;
        else if (name == u"elch")
            kinds[std::size_t(i)] = sim::SlotKind::Elch;
        else if (name == u"multi")
            kinds[std::size_t(i)] = sim::SlotKind::MultiSensor;
        else if (name == u"temp")
            kinds[std::size_t(i)] = sim::SlotKind::Temperature;
        else if (name == u"ir-newer")
            kinds[std::size_t(i)] = sim::SlotKind::IrNewer;
        else if (name == u"ain")
            kinds[std::size_t(i)] = sim::SlotKind::AnalogueInputs;
        else if (name == u"none")
            kinds[std::size_t(i)] = sim::SlotKind::None;
        else
            return std::nullopt;
    }
    // Reached only when all three names were known; a single unknown name rejects the whole text.
    return kinds;
}

} // namespace

// Runs in a fixed order: read the options, write reports if asked, check the values, fill the bus,
// set the faults, start the servers and enter the event loop. Exit code 2 means unusable options
// and 1 means that writing reports or starting a server failed.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvix-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated Orvix II analyser."));
    parser.addHelpOption();
    // The option objects are kept as variables because they serve later as the keys for isSet and
    // value.
    const QCommandLineOption pty(QStringLiteral("pty"),
                                 QStringLiteral("Serve on a pseudo-terminal (prints its path)."));
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("Serve on TCP 127.0.0.1."));
    // The default is text like any typed value, so the conversion further down treats both alike.
    const QCommandLineOption tcpPort(QStringLiteral("tcp-port"), QStringLiteral("The TCP port (50505)."),
                                     QStringLiteral("port"), QStringLiteral("50505"));
    const QCommandLineOption empty(QStringLiteral("empty"), QStringLiteral("Start with no modules at all."));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption late(QStringLiteral("late"), QStringLiteral("Answer <ms> late."),
                                  QStringLiteral("ms"));
    // The default of -1 makes --late on its own delay every answer.
    const QCommandLineOption lateCount(QStringLiteral("late-count"),
                                       QStringLiteral("Only the next <n> answers are late (-1: all)."),
                                       QStringLiteral("n"), QStringLiteral("-1"));
    const QCommandLineOption stream(QStringLiteral("stream"),
                                    QStringLiteral("Send noise without end at <baud>, asked or not."),
                                    QStringLiteral("baud"));
    const QCommandLineOption extra(QStringLiteral("extra-byte"), QStringLiteral("Answer one byte too many."));
    const QCommandLineOption wrongEcho(
        QStringLiteral("wrong-echo"),
        QStringLiteral("Echo a wrong command code in the next <n> answers (-1: all)."), QStringLiteral("n"));
    const QCommandLineOption pace(QStringLiteral("pace"),
                                  QStringLiteral("Take the wire time at <baud> per exchange."),
                                  QStringLiteral("baud"));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Print every frame received."));
    const QCommandLineOption discovery(QStringLiteral("discovery"),
                                       QStringLiteral("Answer network discovery on UDP 127.0.0.1."));
    const QCommandLineOption discoveryPort(QStringLiteral("discovery-port"),
                                           QStringLiteral("The discovery port (11003)."),
                                           QStringLiteral("port"), QStringLiteral("11003"));
    parser.addOptions({pty, tcp, tcpPort, empty, silent, late, extra, wrongEcho, pace, verbose});
    const QCommandLineOption tcpClose(QStringLiteral("tcp-close-after"),
                                      QStringLiteral("Close the TCP connection in place of answer <n> + 1."),
                                      QStringLiteral("n"));
    const QCommandLineOption tcpReset(QStringLiteral("tcp-reset-after"),
                                      QStringLiteral("Reset the TCP connection in place of answer <n> + 1."),
                                      QStringLiteral("n"));
    const QCommandLineOption tcpStream(QStringLiteral("tcp-stream"),
                                       QStringLiteral("Send filler bytes on TCP without pause."));
    parser.addOptions({discovery, discoveryPort, lateCount, stream, tcpClose, tcpReset, tcpStream});
    const QCommandLineOption cpuType(
        QStringLiteral("cpu-type"),
        QStringLiteral(
            "Type code of the demo analyser's main unit: 230 (default), 144 or 152; 245 (generation "
            "II CPU); 29 (a main unit with a pressure channel)."),
        QStringLiteral("type"), QStringLiteral("230"));
    parser.addOption(cpuType);
    const QCommandLineOption cpu2OldVersion(
        QStringLiteral("cpu2-old-version"),
        QStringLiteral("The generation II CPU numbers its firmware the older way."));
    const QCommandLineOption cpu2Pressure(
        QStringLiteral("cpu2-apress"),
        QStringLiteral("Channel 0 of the generation II CPU measures the atmospheric pressure."));
    parser.addOptions({cpu2OldVersion, cpu2Pressure});
    const QCommandLineOption slotsOption(
        QStringLiteral("slots"),
        QStringLiteral(
            "What slots 1..3 of the demo analyser hold, comma-separated: ir (CO2), ir-co, ir-ch4, ir-newer, "
            "elch, multi, temp, ain (analogue inputs) or none (default ir,elch,ir-co)."),
        QStringLiteral("kinds"), QStringLiteral("ir,elch,ir-co"));
    parser.addOption(slotsOption);
    const QCommandLineOption mainType(
        QStringLiteral("main-type"),
        QStringLiteral("A stand-alone IR sensor of type 25..30 (27: the mini analyser) as the main unit, "
                       "in place of the demo analyser."),
        QStringLiteral("type"));
    parser.addOption(mainType);
    const QCommandLineOption writeReports(QStringLiteral("write-reports"),
                                          QStringLiteral("Write a few flash-card reports into <dir>."),
                                          QStringLiteral("dir"));
    parser.addOption(writeReports);
    const QCommandLineOption flowAlarm(QStringLiteral("flow-alarm"),
                                       QStringLiteral("The demo analyser reports a pump and flow alarm."));
    parser.addOption(flowAlarm);
    const QCommandLineOption dkmOption(
        QStringLiteral("dkm"),
        QStringLiteral("Add the display/recorder module (screen, recording, format)."));
    parser.addOption(dkmOption);
    // All options must be added before this call. For --help, an unknown option or a missing
    // value, process ends the program itself, so nothing below runs.
    parser.process(app);
    // Writing reports can be the whole job. Without a server option the program ends successfully
    // right after it; with one it carries on and serves as well.
    if (parser.isSet(writeReports)) {
        QString error;
        if (!sim::WriteDemoReports(parser.value(writeReports), &error)) {
            std::fprintf(stderr, "orvix-sim: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("reports: %s\n", qPrintable(parser.value(writeReports)));
        if (!parser.isSet(pty) && !parser.isSet(tcp) && !parser.isSet(discovery))
            return 0;
    }
    // Without at least one server the event loop would run with nothing to answer. A run with only
    // --write-reports has already returned above.
    if (!parser.isSet(pty) && !parser.isSet(tcp) && !parser.isSet(discovery)) {
        std::fprintf(stderr, "orvix-sim: name --pty, --tcp, --discovery, --write-reports or several\n");
        return 2;
    }

    // Text that is not a number converts to 0, which the check refuses. The check must come before
    // the value is narrowed to a byte further down, where 400 would turn into 144 and pass for a
    // valid type.
    const int type = parser.value(cpuType).toInt();
    if (type != 230 && type != 144 && type != 152 && type != 245 && type != 29) {
        std::fprintf(stderr, "orvix-sim: --cpu-type takes 230, 144, 152, 245 or 29\n");
        return 2;
    }
    // Checked even when --empty or --main-type makes the slots irrelevant, so a mistyped list is
    // always reported.
    const auto demoSlots = parseSlots(parser.value(slotsOption));
    if (!demoSlots) {
        std::fprintf(
            stderr,
            "orvix-sim: --slots takes three of ir, ir-co, ir-ch4, ir-newer, elch, multi, temp, ain, none\n");
        return 2;
    }
    sim::SimBus bus;
    // 0 stands for "not given", which is unambiguous because only 25..30 get past the check. A
    // word in place of the number also converts to 0, but isSet is true then, so it is refused.
    const int standAloneType = parser.isSet(mainType) ? parser.value(mainType).toInt() : 0;
    if (parser.isSet(mainType) && (standAloneType < 25 || standAloneType > 30)) {
        std::fprintf(stderr, "orvix-sim: --main-type takes 25..30\n");
        return 2;
    }
    // --empty wins over --main-type, which in turn wins over the demo analyser. --cpu-type,
    // --slots and the two --cpu2 options affect only the demo analyser.
    if (!parser.isSet(empty) && standAloneType != 0)
        sim::loadStandAloneIrAnalyser(bus, std::uint8_t(standAloneType));
    else if (!parser.isSet(empty))
        bus.loadDemoAnalyser(std::uint8_t(type), *demoSlots,
                             {parser.isSet(cpu2OldVersion), parser.isSet(cpu2Pressure)});
    // Has to follow loading, because the stand-alone loader replaces every module and would wipe
    // out an alarm set earlier.
    if (parser.isSet(flowAlarm))
        sim::setFlowAlarm(bus.module(0), true);
    if (parser.isSet(dkmOption)) {
        // The display module is added to whichever analyser was chosen above, and even to an empty
        // bus.
        bus.dkm().present = true;
        sim::loadDemoScreen(bus.dkm().own);
    }
    // A reference into the bus, so these assignments take effect directly. They are made before
    // any server starts, so the first frame already meets the chosen faults. A numeric option that
    // was left out and has no default converts to 0.
    sim::SimFaults& faults = bus.faults();
    faults.silent = parser.isSet(silent);
    faults.lateMs = parser.value(late).toInt();
    faults.lateCount = parser.value(lateCount).toInt();
    faults.streamBaud = parser.value(stream).toInt();
    faults.extraByte = parser.isSet(extra);
    faults.wrongEchoCount = parser.value(wrongEcho).toInt();
    faults.paceBaud = parser.value(pace).toInt();

    // Created only on request, yet declared here so that it lives until main returns. The bus is
    // declared earlier and is therefore destroyed later, as its users need.
    std::unique_ptr<sim::SimPty> ptyServer;
    if (parser.isSet(pty)) {
        ptyServer = std::make_unique<sim::SimPty>(bus);
        QString error;
        if (!ptyServer->start(&error)) {
            std::fprintf(stderr, "orvix-sim: no pseudo-terminal: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("pty: %s\n", qPrintable(ptyServer->path()));
    }
    // Built in every run, but it opens no port until listen is called.
    sim::SimTcpServer tcpServer(bus);
    if (parser.isSet(tcp)) {
        if (!tcpServer.listen(quint16(parser.value(tcpPort).toUInt()))) {
            std::fprintf(stderr, "orvix-sim: cannot listen: %s\n", qPrintable(tcpServer.errorString()));
            return 1;
        }
        // Prints the port really in use, which matters with --tcp-port 0, where the system picks
        // one.
        std::printf("tcp: 127.0.0.1:%u\n", unsigned(tcpServer.port()));
        // No client can be accepted before the event loop runs, so these settings apply from the
        // first connection. With --tcp-close-after 3 three answers are sent and the fourth frame
        // closes the connection. If both options are given, the reset call comes second and
        // replaces the close.
        if (parser.isSet(tcpClose))
            tcpServer.endAfterAnswers(parser.value(tcpClose).toInt(), sim::PeerEnd::Close);
        if (parser.isSet(tcpReset))
            tcpServer.endAfterAnswers(parser.value(tcpReset).toInt(), sim::PeerEnd::Reset);
        // No socket is open yet, so this only sets the switch that onNewConnection acts on.
        tcpServer.streamEndlessly(parser.isSet(tcpStream));
    }
    // Like the TCP server, it does nothing until listen, and the port printed below is the one it
    // got.
    sim::SimDiscovery discoveryResponder;
    if (parser.isSet(discovery)) {
        if (!discoveryResponder.listen(quint16(parser.value(discoveryPort).toUInt()))) {
            std::fprintf(stderr, "orvix-sim: no discovery port: %s\n",
                         qPrintable(discoveryResponder.errorString()));
            return 1;
        }
        std::printf("discovery: 127.0.0.1:%u\n", unsigned(discoveryResponder.port()));
    }
    // Output to a pipe is buffered in blocks, so without this a program that started the simulator
    // could wait forever for the addresses. By now every requested server has started.
    std::fflush(stdout);

    QTimer printer;
    if (parser.isSet(verbose)) {
        // Every 200 ms the frames gathered since the last round are printed and then cleared, so
        // none is printed twice. They go to stderr, which keeps stdout to the addresses and the
        // reports line.
        QObject::connect(&printer, &QTimer::timeout, [&bus] {
            for (const QByteArray& frame : bus.received())
                std::fprintf(stderr, "rx %s\n", frame.toHex(' ').constData());
            bus.clearReceived();
        });
        printer.start(200);
    }
    // The TCP server's signals, its delayed answers and the printer all run from this loop. The
    // servers and the bus are locals of main and stay alive until it returns.
    return app.exec();
}
