/*
 * Gives link tests a simulated analyser in the same process. SetUp resets the shared link, device
 * and core state, hands linkIo a serial line that answers from the bus, and shortens the ticks;
 * TearDown undoes this, so that no test sees what another left behind. Derived fixtures that
 * change this state must do so after calling SetUp here.
 */
#pragma once

#include "SimBus.h"
#include "SimSerialLine.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "core/CoreState.h"
#include "link/DeviceIdentity.h"
#include "link/FrameLog.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/QtSerialLine.h"

#include <gtest/gtest.h>

#include <memory>

// The link wired to a simulated analyser in this process, with short ticks.
class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetLinkState();
        resetDeviceStatus();
        coreState() = CoreState{};
        frameLog().setOn(false);
        auto line = std::make_unique<sim::SimSerialLine>(bus);
        // Ownership moves to linkIo on the next line, so the plain pointer is taken first. It is
        // valid until the line is replaced in TearDown.
        simLine = line.get();
        linkIo().setSerialLine(std::move(line));
        linkIo().showConnectionSettings = nullptr;
        LinkState& s = linkState();
        s.ComPort = QStringLiteral("/dev/sim0");
        s.CommandTickMs = 20;
        s.TcpTickMs = 100;
        s.TcpConnectMs = 2000;
        SimModule& cpu = bus.module(0);
        cpu.type = 230;
        cpu.version[0] = 14;
        cpu.version[1] = 0x39;
    }

    void TearDown() override {
        frameLog().setOn(false);
        linkIo().tcp().abort();
        // The simulated line must not outlive the bus it answers from.
        linkIo().setSerialLine(std::make_unique<QtSerialLine>());
        resetLinkState();
        resetDeviceStatus();
        coreState() = CoreState{};
    }

    using SimModule = sim::SimModule;

    QList<QByteArray> frames() const { return bus.received(); }

    // Frames of one command code, in order.
    QList<QByteArray> framesOf(int command) const {
        QList<QByteArray> out;
        // Bytes are compared unsigned, since a plain char may be negative from 128 on. The frames
        // must not be empty.
        for (const QByteArray& f : frames())
            if (std::uint8_t(f.at(0)) == command)
                out << f;
        return out;
    }

    static QByteArray bytes(std::initializer_list<int> values) {
        QByteArray out;
        for (int v : values)
            out.append(char(v));
        return out;
    }

    sim::SimBus bus;
    sim::SimSerialLine* simLine = nullptr;
    ScriptedPrompter prompts;
};
