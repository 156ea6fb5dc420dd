#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace modMain {

// Opens the serial port unless it is open already (or reopen is asked). With no port
// chosen it opens the connection settings window instead. False, with PortError set,
// when the port cannot be opened.
bool OpenSerialPort(bool reopen = false);
// Closes the port and sets it up for the main unit of the current device: its baud
// from the module table, and the first listed port when the chosen name is unknown.
void ConfigureSerialPort();
// Connects to the network analyser at TcpHost; the local port, 0 when it failed.
std::uint16_t ConnectTcp();
// Closes the network link on purpose (the serial link chosen); TcpMode is clear after it.
void DisconnectTcp();

} // namespace modMain

namespace modRozkazy {

// Sends one frame over TCP; false when it did not go out (the socket is not connected).
bool SendTcpFrame(const QByteArray& frame);

} // namespace modRozkazy

namespace modRegistry {

// Fills ComPortList from the system's serial ports; true when none was found and the
// defaults ttyS0..ttyS15 stand in.
bool EnumerateComPorts();
// Orders port names by kind, then by number: ttyS2 before ttyS10.
void SortPortNames(QStringList& names);
// The number at the end of a port name (12 for ttyUSB12), 0 when there is none.
int GetComPortNumber(const QString& name);
// The port a [Settings] Com value names: a device name or path as it stands, and a number
// n, as stored by older settings files, the n-th standard serial port ttyS<n-1>.
QString PortFromSetting(const QString& value);
// The device path of a port name from the list, or the path itself.
QString PortPath(const QString& name);

} // namespace modRegistry
