/*
 * Puts a chosen kind of module into a slot of the simulated bus and builds the frames a test
 * expects to see there. place() must run first, because it fills in the link state and the device
 * address that the frame helpers rely on. Those helpers take a frame from the base fixture, or
 * build one, and pass it through to(), which sets the address byte. The offset helpers give the
 * stored form of signed values for comparison with module cells.
 */
#pragma once

#include "modules/base/ModuleFixture.h"

#include "SimSlotModules.h"
#include "link/LinkState.h"

// A slot module of the simulated analyser selected as the window sessions select it, and the
// frames addressed to it.
class SlotModuleFixture : public ModuleFixture {
protected:
    enum class Kind { Elch, MultiSensor, Temperature };

    SimModule& place(Kind kind, std::uint8_t slot = 2) {
        SimModule& m = bus.module(slot);
        // Starting from a fresh module drops any cells, counters or silence left from earlier use
        // of the slot.
        m = SimModule{};
        switch (kind) {
        case Kind::Elch:
            sim::loadElchModule(m);
            break;
        case Kind::MultiSensor:
            sim::loadMultiSensorModule(m);
            break;
        case Kind::Temperature:
            sim::loadTemperatureModule(m);
            break;
        }
        LinkState& s = linkState();
        s.NoAnswer = false;
        s.Slot = slot;
        s.ModuleTable[0][slot] = {m.type, 0, 0};
        s.ModuleVersionText[0][slot] = QStringLiteral("%1.%2").arg(m.version[0]).arg(m.version[1]);
        s.ModuleType = m.type;
        // The address is computed last, after the slot and module type it may depend on have been
        // set.
        address = modMain::ComputeDeviceAddress();
        return m;
    }
    SimModule& module() { return bus.module(linkState().Slot); }

    // The frames of ModuleFixture, addressed to the slot.
    QByteArray to(QByteArray frame) const {
        frame[1] = char(address);
        return frame;
    }
    QByteArray byteWrite(int cell, int index, int value) const {
        return to(ModuleFixture::byteWrite(cell, index, value));
    }
    QByteArray wordWrite(int cell, int index, int low, int high) const {
        return to(bytes({18, 0, cell & 0xFF, cell >> 8, index, low, high, 0}));
    }
    QByteArray cellWrite(int cell, int b0, int b1, int b2, int b3) const {
        return to(ModuleFixture::cellWrite(cell, b0, b1, b2, b3));
    }
    QByteArray cellWrite(int cell, const sim::Cell& c) const {
        return cellWrite(cell, c[0], c[1], c[2], c[3]);
    }
    QByteArray cellRead(int cell) const { return to(ModuleFixture::cellRead(cell)); }
    QByteArray zeroSignalRead(int channel) const {
        const int cell = 1400 + 4 * channel;
        return to(bytes({17, 0, cell & 0xFF, cell >> 8, 1, 0, 0, 0}));
    }
    QByteArray store() const { return to(ModuleFixture::store()); }
    QByteArray channelCommand(int command, int channel, int value) const {
        return to(ModuleFixture::channelCommand(command, channel, value));
    }
    // Sends the word exactly as given, low byte first, for commands whose value must not be
    // converted.
    QByteArray rawChannelCommand(int command, int channel, int word) const {
        return to(bytes({command, 0, channel, word & 0xFF, word >> 8, 0, 0, 0}));
    }
    // Adding 8388608 maps -8388608..8388607 onto 0..16777215, so -1 is stored as FF FF 7F.
    static sim::Cell offset24(int value, int byte3 = 0) {
        const int raw = value + 8388608;
        return {std::uint8_t(raw), std::uint8_t(raw >> 8), std::uint8_t(raw >> 16), std::uint8_t(byte3)};
    }
    static sim::Cell offset16(int value) {
        const int raw = value + 32768;
        return {std::uint8_t(raw), std::uint8_t(raw >> 8), 0, 0};
    }

    int address = 0;
};
