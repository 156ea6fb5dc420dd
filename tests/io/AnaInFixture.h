#pragma once

#include "modules/base/ModuleFixture.h"

#include "SimAnalogueInputs.h"
#include "link/LinkState.h"
#include "link/WindowSession.h"

// The simulated analogue-input module in a slot, selected as a window session selects it.
class AnaInFixture : public ModuleFixture {
protected:
    static constexpr std::uint8_t SlotOfModule = 2;

    void SetUp() override {
        ModuleFixture::SetUp();
        SimModule& m = bus.module(SlotOfModule);
        sim::loadAnalogueInputModule(m);
        LinkState& s = linkState();
        s.NoAnswer = false;
        s.Slot = SlotOfModule;
        s.ModuleTable[0][SlotOfModule] = {m.type, 0, 0};
        s.ModuleType = m.type;
        address = modMain::ComputeDeviceAddress();
    }

    SimModule& module() { return bus.module(SlotOfModule); }

    QByteArray to(std::initializer_list<int> values) const {
        QByteArray f = bytes(values);
        f[1] = char(address);
        return f;
    }
    QByteArray cellRead(int cell) const { return to({17, 0, cell & 0xFF, cell >> 8, 0, 0, 0, 0}); }
    QByteArray byteWrite(int cell, int index, int value) const {
        return to({16, 0, cell & 0xFF, cell >> 8, index, value, 0, 0});
    }
    QByteArray cellWrite(int cell, int b0, int b1, int b2, int b3) const {
        return to({19, 0, cell & 0xFF, cell >> 8, b0, b1, b2, b3});
    }
    QByteArray storeFrame() const { return to({0, 0, 0, 0, 0, 0, 0, 0}); }
    QByteArray channelWord(int command, int channel, int word) const {
        return to({command, 0, channel, word & 0xFF, word >> 8, 0, 0, 0});
    }
    // Frames that change the module: writes, store and channel commands.
    QList<QByteArray> changes() const {
        QList<QByteArray> out;
        for (const QByteArray& f : frames())
            if (!QList<int>{1, 2, 9, 17}.contains(std::uint8_t(f.at(0))))
                out << f;
        return out;
    }
    // A frame sent again at once (a try after an unanswered one) counted once.
    static QList<QByteArray> withoutRetries(const QList<QByteArray>& frames) {
        QList<QByteArray> out;
        for (const QByteArray& f : frames)
            if (out.isEmpty() || out.last() != f)
                out << f;
        return out;
    }
    // The frames the script finds silent go unanswered.
    void silence(std::function<bool(const QByteArray&)> silent) {
        bus.script = [silent](const QByteArray& f) -> std::optional<QByteArray> {
            if (silent(f))
                return QByteArray();
            return std::nullopt;
        };
    }

    int address = 0;
};
