/*
 * Opens and sets up the serial or TCP link, sends TCP frames, and handles port names. The link
 * functions share linkState(), where a failed serial open leaves its reason in PortError.
 * ConfigureSerialPort closes the line and only chooses its settings, so OpenSerialPort has to
 * follow before serial traffic. ConnectTcp drops any earlier connection through DisconnectTcp, and
 * SendTcpFrame works only on a connected socket.
 */
#include "link/Transport.h"

#include "core/Prompter.h"
#include "core/Waits.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace modMain {

bool OpenSerialPort(bool reopen) {
    LinkState& s = linkState();
    LinkIo& io = linkIo();
    if (s.ComPort.isEmpty()) {
        if (io.showConnectionSettings)
            io.showConnectionSettings();
        // The result is whatever state the settings window left the line in, which may still be
        // closed.
        return io.line().isOpen();
    }
    if (io.line().isOpen() && !reopen)
        return true;
    // Tested before the line is touched, so a refused reopen leaves an open line open.
    if (s.PortLentOut) {
        s.PortError = QStringLiteral("Port %1 is in use by the firmware loader").arg(s.ComPort);
        return false;
    }
    // Closed before the settings are parsed: a reopen with invalid settings therefore ends with
    // the line closed.
    io.line().close();
    const auto settings = SerialSettings::parse(s.ComSettings);
    if (!settings) {
        s.PortError = QStringLiteral("Port %1: invalid settings \"%2\"").arg(s.ComPort, s.ComSettings);
        return false;
    }
    QString error;
    if (!io.line().open(modRegistry::PortPath(s.ComPort), *settings, &error)) {
        s.PortError = error;
        return false;
    }
    s.PortError.clear();
    return true;
}

void ConfigureSerialPort() {
    LinkState& s = linkState();
    LinkIo& io = linkIo();
    if (s.ComPort.isEmpty()) {
        if (io.showConnectionSettings)
            io.showConnectionSettings();
        return;
    }
    io.line().close();
    // The table row is the second hexadecimal digit of the address: 53 (0x35) gives 53 / 16 = 3.
    const std::uint8_t baudIndex = s.ModuleTable[(s.DeviceAddress / 16) & 15][0][2];
    // An index above 2 falls back to the first baud entry.
    s.ComSettings = s.BaudTable[baudIndex <= 2 ? baudIndex : 0];
    // A path (a pseudo-terminal, a by-id link) is taken as it is; a bare name must be listed.
    if (!s.ComPort.startsWith(u'/') && !s.ComPortList.contains(s.ComPort) && !s.ComPortList.isEmpty())
        s.ComPort = s.ComPortList.first();
}

void DisconnectTcp() {
    LinkState& s = linkState();
    // Cleared first: this close is no lost link.
    s.TcpMode = false;
    s.TcpLinkLost = false;
    linkIo().tcp().abort();
}

std::uint16_t ConnectTcp() {
    LinkState& s = linkState();
    QTcpSocket& socket = linkIo().tcp();
    // connectToHost needs an unconnected socket, so an earlier connection is aborted first.
    DisconnectTcp();
    s.TcpDataArrived = true;
    linkIo().stopCommandTimer();
    socket.connectToHost(s.TcpHost, s.TcpRemotePort);
    // A refused connection ends the wait at once; otherwise up to TcpConnectMs.
    const bool connected = WaitUntil(
        [&socket] {
            // Both outcomes end the wait, so its success alone does not mean connected; the state
            // is tested again below.
            return socket.state() == QAbstractSocket::ConnectedState ||
                   socket.state() == QAbstractSocket::UnconnectedState;
        },
        std::chrono::milliseconds(s.TcpConnectMs));
    if (connected && socket.state() == QAbstractSocket::ConnectedState) {
        // Turns off the coalescing of small writes, which could delay a short frame.
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        s.TcpMode = true;
        s.NoAnswer = false;
        return socket.localPort();
    }
    s.TcpMode = false;
    s.NoAnswer = true;
    // Also stops an attempt still pending after the timeout, which could otherwise connect later
    // with TcpMode clear.
    socket.abort();
    return 0;
}

} // namespace modMain

namespace modRozkazy {

bool SendTcpFrame(const QByteArray& frame) {
    LinkState& s = linkState();
    // The lock is released when the command ends; bounded so that it can never hang.
    modMain::WaitUntil([&s] { return !s.TcpSendLock; }, std::chrono::milliseconds(5 * s.TcpTickMs));
    s.TcpSendLock = true;
    // An earlier answer, or bytes of a late one, must not be taken for this one's.
    s.TcpData.clear();
    QTcpSocket& socket = linkIo().tcp();
    if (socket.state() != QAbstractSocket::ConnectedState)
        return false;
    // TcpData was emptied above; this discards what still sits unread in the socket itself.
    socket.readAll();
    // A partly accepted frame counts as a failure too.
    if (socket.write(frame) != frame.size())
        return false;
    socket.flush();
    // Cleared only once the whole frame was accepted; a failed send leaves the flag as it was.
    s.TcpDataArrived = false;
    return true;
}

} // namespace modRozkazy

namespace modRegistry {

namespace {
// The name without its trailing digits: "ttyUSB" for ttyUSB12.
QString portKind(const QString& name) {
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1).isDigit())
        --end;
    return name.left(end);
}
} // namespace

int GetComPortNumber(const QString& name) {
    const qsizetype digits = name.size() - portKind(name).size();
    // The result 0 is ambiguous: ttyS0 gives it as well as a name without digits.
    if (name.size() < 4 || digits == 0)
        return 0;
    return name.right(digits).toInt();
}

void SortPortNames(QStringList& names) {
    // The kind decides first, so the order is ttyS2, ttyS10, ttyUSB0. Names that compare equal
    // keep their given order.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QString kindA = portKind(a);
        const QString kindB = portKind(b);
        return kindA != kindB ? kindA < kindB : GetComPortNumber(a) < GetComPortNumber(b);
    });
}

QString PortFromSetting(const QString& value) {
    const QString text = value.trimmed();
    bool numeric = false;
    const int number = text.toInt(&numeric);
    // "1" gives ttyS0 and "256" gives ttyS255; 0, negative numbers and 257 give an empty name.
    if (numeric)
        return number >= 1 && number <= 256 ? QStringLiteral("ttyS%1").arg(number - 1) : QString();
    return text;
}

QString PortPath(const QString& name) {
    return name.startsWith(u'/') ? name : QStringLiteral("/dev/") + name;
}

bool EnumerateComPorts() {
    LinkState& s = linkState();
    s.ComPortList.clear();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        s.ComPortList.append(info.portName());
    if (s.ComPortList.isEmpty()) {
        prompter().information(QString(), QStringLiteral("No physical COM port was found in the PC.\n\n"
                                                         "Please check the serial devices (ttyS, ttyUSB, "
                                                         "ttyACM) and the permissions of the \"dialout\" "
                                                         "group."));
        for (int i = 0; i < 16; ++i)
            s.ComPortList.append(QStringLiteral("ttyS%1").arg(i));
        // A port already chosen is kept, even when it is not among the defaults.
        if (s.ComPort.isEmpty())
            s.ComPort = s.ComPortList.first();
        return true;
    }
    SortPortNames(s.ComPortList);
    return false;
}

} // namespace modRegistry
