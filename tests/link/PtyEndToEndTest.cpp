// Through a real pseudo-terminal to the simulator program, as a technician's PC talks to
// an analyser on a serial port.
#include "SimProcess.h"
#include "common/QtPrinters.h"
#include "core/CoreState.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <gtest/gtest.h>

using sim::SimProcess;

TEST(PtyEndToEnd, TheProgramTalksToTheSimulatorOverAPseudoTerminal) {
    SimProcess sim({});
    ASSERT_FALSE(sim.path().isEmpty()) << "no simulator at " << SimProcess::program().toStdString();

    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    LinkState& s = linkState();
    s.ComPort = sim.path();

    modRozkazy::SendCommand(0, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 2);
    ASSERT_FALSE(s.NoAnswer) << s.PortError.toStdString();
    EXPECT_EQ(s.Answer[0], 9);
    EXPECT_EQ(s.Answer[1], 230); // the demo analyser's main unit

    // A write, read back through the same cell.
    modRozkazy::WriteCell(100, 1, 2, 3, 4);
    EXPECT_FALSE(s.NoAnswer);
    modRozkazy::ReadCell(100);
    EXPECT_EQ(s.CellBytes, (std::array<std::uint8_t, 5>{255, 1, 2, 3, 4}));

    // A whole memory page, 256 bytes at once.
    modRozkazy::ReadMemoryPage(1);
    EXPECT_FALSE(s.NoAnswer);
    ASSERT_TRUE(s.RawAnswer.has_value());
    EXPECT_EQ(s.RawAnswer->size(), 256);
    EXPECT_EQ(QByteArray(s.RawAnswer->constData() + 4 * 36, 4), QByteArray::fromHex("01020304"));

    linkIo().line().close();
    resetLinkState();
}

TEST(PtyEndToEnd, TooManyBytesOnARealLine) {
    SimProcess sim({"--extra-byte"});
    ASSERT_FALSE(sim.path().isEmpty());
    resetLinkState();
    linkIo().setSerialLine(std::make_unique<QtSerialLine>());
    linkState().ComPort = sim.path();
    // The nine bytes arrive in one piece, so the command ends after one try.
    modRozkazy::SendCommand(0, modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true, 3);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_TRUE(linkState().TooManyBytes);
    linkIo().line().close();
    resetLinkState();
}
