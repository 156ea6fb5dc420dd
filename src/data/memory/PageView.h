#pragma once

#include "data/memory/ModuleMemoryImage.h"

#include <QString>

#include <array>
#include <functional>

// What the memory editor shows of one page (cell) b0..b3: each byte in decimal and binary, and
// the bytes read together ("2-1", "4-3", "3-2-1", "4-3-2-1") unsigned and in the analyser's offset
// form (the unsigned value less half its range; not two's complement).
namespace flashee {

struct PageViewTexts {
    std::array<QString, 4> decimal;        // Lbl100
    std::array<QString, 4> binary;         // Lbl200
    std::array<QString, 4> unsignedValues; // Lbl300
    std::array<QString, 4> offsetValues;   // Lbl400
};
PageViewTexts PageViewOf(const ModuleMemoryImage::Cell& b);

// A whole number in groups of three digits parted by blanks ("# ### ### ##0"): "4 294 967 295".
QString GroupedNumber(qint64 value);

// The clipboard text of the grid cells rows firstRow..lastRow, columns firstColumn..lastColumn:
// every cell's text followed by a tab, every row ended by CR LF.
QString SelectionText(int firstRow, int lastRow, int firstColumn, int lastColumn,
                      const std::function<QString(int row, int column)>& cell);

} // namespace flashee
