// Serial port set-up and the port list.
#include "LinkFixture.h"

#include "link/Transport.h"

// Checks how the serial port is configured and opened, and how port names and settings strings are
// read. The fixture's tests mostly fill in the link state, call the transport functions and look
// at the state or the simulated line afterwards. The port name tests call their helpers directly
// and need no link.
class Transport : public LinkFixture {};

TEST_F(Transport, ConfigureTakesTheBaudOfTheMainUnitFromTheModuleTable) {
    LinkState& s = linkState();
    s.ComPortList = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    s.ComPort = QStringLiteral("ttyUSB0");
    struct Case {
        std::uint8_t baudIndex;
        const char* settings;
    } cases[] = {{0, "115200,N,8,1"}, {1, "38400,N,8,1"}, {2, "19200,N,8,1"}, {255, "115200,N,8,1"}};
    for (const Case& c : cases) {
        // Indexes 0, 1 and 2 select 115200, 38400 and 19200; 255 is none of these and falls back
        // to 115200.
        s.ModuleTable[0][0][2] = c.baudIndex;
        modMain::ConfigureSerialPort();
        EXPECT_EQ(s.ComSettings, QString::fromLatin1(c.settings));
    }
    EXPECT_EQ(s.ComPort, QStringLiteral("ttyUSB0"));
}

TEST_F(Transport, AnUnlistedPortNameGivesWayToTheFirstListedButAPathStays) {
    LinkState& s = linkState();
    s.ComPortList = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    s.ComPort = QStringLiteral("ttyUSB7");
    modMain::ConfigureSerialPort();
    EXPECT_EQ(s.ComPort, QStringLiteral("ttyS0"));
    // This path is not in the list either, yet it is kept, so a port can be used that the list
    // does not offer.
    s.ComPort = QStringLiteral("/dev/pts/9");
    modMain::ConfigureSerialPort();
    EXPECT_EQ(s.ComPort, QStringLiteral("/dev/pts/9"));
}

TEST_F(Transport, OpenReopensOnlyWhenAsked) {
    EXPECT_TRUE(modMain::OpenSerialPort());
    EXPECT_TRUE(modMain::OpenSerialPort());
    // The second call finds the port open and reports success without opening it again.
    EXPECT_EQ(simLine->openCount(), 1);
    linkState().ComSettings = QStringLiteral("38400,N,8,1");
    EXPECT_TRUE(modMain::OpenSerialPort(true));
    EXPECT_EQ(simLine->openCount(), 2);
    EXPECT_EQ(simLine->baud(), 38400);
    EXPECT_EQ(simLine->portName(), QStringLiteral("/dev/sim0"));
}

TEST_F(Transport, BadSettingsStringsAreRefused) {
    // Each text breaks the format in one way: empty, fields missing, a baud that is no number, an
    // unknown parity, nine data bits, three stop bits.
    for (const char* text : {"", "115200", "fast,N,8,1", "115200,X,8,1", "115200,N,9,1", "115200,N,8,3"})
        EXPECT_FALSE(SerialSettings::parse(QString::fromLatin1(text)).has_value()) << text;
    const auto s = SerialSettings::parse(QStringLiteral("38400,E,7,2"));
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->baud, 38400);
    EXPECT_EQ(s->parity, 'E');
    EXPECT_EQ(s->dataBits, 7);
    EXPECT_EQ(s->stopBits, 2);
}

TEST(PortNames, SortedByKindThenNumber) {
    // Numbers compare as numbers: a plain text sort would put ttyUSB10 before ttyUSB2.
    QStringList names{"ttyUSB10", "ttyS1", "ttyUSB2", "ttyACM0", "ttyS0"};
    modRegistry::SortPortNames(names);
    EXPECT_EQ(names, (QStringList{"ttyACM0", "ttyS0", "ttyS1", "ttyUSB2", "ttyUSB10"}));
    EXPECT_EQ(modRegistry::GetComPortNumber(QStringLiteral("COM12")), 12);
    EXPECT_EQ(modRegistry::GetComPortNumber(QStringLiteral("S1")), 0);
    EXPECT_EQ(modRegistry::PortPath(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
}

TEST(PortNames, SettingsValuesNameAPort) {
    // A bare number counts from one, so 1 gives ttyS0 and 0 is left to mean none.
    EXPECT_EQ(modRegistry::PortFromSetting(QStringLiteral("1")), QStringLiteral("ttyS0"));
    EXPECT_EQ(modRegistry::PortFromSetting(QStringLiteral("ttyUSB0")), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(modRegistry::PortFromSetting(QStringLiteral(" /dev/pts/4 ")), QStringLiteral("/dev/pts/4"));
    EXPECT_EQ(modRegistry::PortFromSetting(QStringLiteral("0")), QString()) << "0: no port chosen";
    EXPECT_EQ(modRegistry::PortFromSetting(QString()), QString());
}
