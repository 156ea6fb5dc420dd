#pragma once

#include "link/LinkFixture.h"

#include "blocks/BlockCatalogue.h"
#include "blocks/BlockState.h"
#include "common/EnglishTexts.h"
#include "core/AppState.h"
#include "core/Encodings.h"
#include "core/HookInstallations.h"
#include "core/ModuleKinds.h"

// An analyser built from cell fixtures, with the English texts loaded, for rebuilding the block
// catalogue against it. Every module starts with all its channels switched off.
class CatalogueFixture : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        resetBlockState();
        resetAppState();
        LoadEnglishTexts();
        bus.module(0).type = 255;
        // As the main window does for the program.
        hooks.install(modMain::TensRuleProvider(), modBlock::TensRuleApplies);
    }

    void TearDown() override {
        hooks.removeAll();
        resetBlockState();
        resetAppState();
        LinkFixture::TearDown();
    }

    // A module in the simulated analyser and in the module table, as detection leaves them.
    // A main unit reports three version parts, a slot module two.
    SimModule& fitModule(int slot, int type, std::array<int, 3> version = {10, 3, 4}, int device = 0) {
        SimModule& m = bus.module(std::uint8_t(slot), std::uint8_t(device));
        m.type = std::uint8_t(type);
        for (int i = 0; i < 3; ++i)
            m.version[i] = std::uint8_t(version[i]);
        LinkState& s = linkState();
        s.ModuleTable[device][slot] = {std::uint8_t(type), 0, std::uint8_t(slot == 0 ? 0 : 255)};
        s.ModuleVersionText[device][slot] =
            slot == 0 ? QStringLiteral("%1.%2.%3").arg(version[0]).arg(version[1]).arg(version[2])
                      : QStringLiteral("%1.%2").arg(version[0]).arg(version[1]);
        const int channels = 10;
        for (int ch = 0; ch < channels; ++ch)
            m.setCell(std::uint16_t(256 + 16 * ch),
                      {std::uint8_t(modulekind::isAnalogueInput(std::uint8_t(type)) ? 0 : 255), 0, 0, 0});
        if (slot == 0) {
            m.setCell(0, {165, 0, 0xFF, 0});     // every display on
            m.setCell(68, {0xFF, 0xFF, 0, 0});   // no auxiliary gas
            m.setCell(70, {1, 0, 0, 0});         // O2 range 250000
            m.setCell(62, {255, 255, 255, 255}); // displays show nothing
            m.setCell(63, {255, 255, 255, 255});
            for (int block = 0; block < 64; ++block) // descriptors: units, no decimals
                m.setCell(std::uint16_t(4 * block), {0, 0, 0, 0}, 5);
        }
        return m;
    }

    // Descriptor and range cells of one channel.
    static void setChannel(SimModule& m, int ch, int type, int maximum = 1000, int unit = 0, int decimals = 0,
                           int subType = 0, int minimum = 0) {
        m.setCell(std::uint16_t(256 + 16 * ch),
                  {std::uint8_t(type), std::uint8_t(subType), std::uint8_t(unit), std::uint8_t(decimals)});
        const int lo = minimum + 32768, hi = maximum + 32768;
        m.setCell(std::uint16_t(257 + 16 * ch), {std::uint8_t(lo & 0xFF), std::uint8_t(lo >> 8),
                                                 std::uint8_t(hi & 0xFF), std::uint8_t(hi >> 8)});
    }

    // An IR module's gas, range code (cell 14) and divider (cell 15).
    static void setIrGas(SimModule& m, int gasCode, int rangeCode, int divider = 1) {
        m.setCell(256, {std::uint8_t(gasCode), 0, 0, 0});
        m.setCell(14, {std::uint8_t(rangeCode & 0xFF), std::uint8_t(rangeCode >> 8), 0, 0});
        m.setCell(15, {std::uint8_t(divider & 0xFF), std::uint8_t(divider >> 8), 0, 0});
    }

    static void setDescriptor(SimModule& cpu, int block, int unitAndDecimals, int descriptorByte = 0) {
        cpu.setCell(std::uint16_t(4 * block),
                    {0, 0, std::uint8_t(unitAndDecimals), std::uint8_t(descriptorByte)}, 5);
    }

    // Frames of one command code that read (17) or write one byte of (16) a given cell.
    QList<QByteArray> cellFrames(int command, int cell, int address = 0) const {
        QList<QByteArray> out;
        for (const QByteArray& f : frames())
            if (std::uint8_t(f.at(0)) == command && std::uint8_t(f.at(1)) == address &&
                std::uint8_t(f.at(2)) + 256 * std::uint8_t(f.at(3)) == cell &&
                (command != 17 || f.at(4) == 0))
                out << f;
        return out;
    }

    // Every frame a module received (slot + 16 x device).
    QList<QByteArray> framesTo(int address) const {
        QList<QByteArray> out;
        for (const QByteArray& f : frames())
            if (std::uint8_t(f.at(1)) == address)
                out << f;
        return out;
    }

    static const BlockInfo& block(int number) { return blockState().BlockTable[number]; }

    void rebuild() {
        bus.clearReceived();
        modBlock::CheckBlockAvaliable();
    }

private:
    HookInstallations hooks;
};
