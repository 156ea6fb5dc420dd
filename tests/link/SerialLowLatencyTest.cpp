// The low-latency request on a port whose driver has no latency timer.
#include "link/SerialLowLatency.h"
#include "SimBus.h"
#include "SimPty.h"
#include "link/QtSerialLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

TEST(SerialLowLatency, APseudoTerminalRefusesAndIsLeftAsItWas) {
    sim::SimBus bus;
    sim::SimPty pty(bus);
    QString error;
    ASSERT_TRUE(pty.start(&error)) << error.toStdString();

    const int fd = ::open(pty.path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(fd, &before), 0);
    EXPECT_FALSE(RequestLowLatency(fd));
    termios after{};
    ASSERT_EQ(tcgetattr(fd, &after), 0);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    ::close(fd);
    EXPECT_FALSE(RequestLowLatency(-1)); // no port at all

    // The refusal is no failure of the open.
    QtSerialLine line;
    EXPECT_TRUE(line.open(pty.path(), SerialSettings{}, &error)) << error.toStdString();
    EXPECT_TRUE(line.isOpen());
    line.close();
}
