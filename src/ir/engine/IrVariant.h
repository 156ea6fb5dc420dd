#pragma once

#include <cstdint>

// Where an IR module kind keeps its calibration in memory: the one table that differs between
// the two-channel slot module and the stand-alone sensor, whose windows share the engine.
namespace ir {

enum class X20Layout {
    // Bytes 0..2 of the cell, written as the words [b0, b1] at byte 0 and [b2, 0] at byte 2.
    WordsFromByte0,
    // Bytes 1..3: b0 alone at byte 1, then the word [b1, b2] at byte 2; byte 0 is never written.
    ByteThenWordFromByte1,
};

struct IrVariant {
    // Row i (1..11) of a point set sits at the first cell + i - 1.
    int userConcentrationCell = 20;
    int userCh1Cell = 40;
    int userCh2Cell = 80;
    int factoryConcentrationCell = 100;
    int factoryCh1Cell = 120;
    int factoryCh2Cell = 140;
    // Entry i (0..255) of a characteristic sits at the first cell + i.
    int activeCharacteristicCell = 768;
    int factoryCharacteristicCell = 512;
    int x20Cell = 61;
    X20Layout x20Layout = X20Layout::WordsFromByte0;
    int dateCell = 1;
    int stepCell = 14;
    double normalisationConstant = 1607000;
    std::uint8_t zeroingChannel = 0;
};

// Module types 16..20.
IrVariant twoChannelIrVariant();
// Module types 25..30.
IrVariant standAloneIrVariant();

} // namespace ir
