#pragma once

#include "spinbox/spinbox_export.h"

#include <QColor>
#include <QPalette>

// Colours as hosts store them: 0x00BBGGRR for a fixed colour, or 0x800000nn for the system
// colour number nn, which follows the current palette.
using OleColor = quint32;

namespace OleColors {

constexpr OleColor White = 0x00FFFFFF;
constexpr OleColor Black = 0x00000000;
constexpr OleColor ButtonFace = 0x8000000F;

// The colour to paint; a system colour is looked up in palette (unknown numbers give the
// palette's button face).
TIMESPIN42_EXPORT QColor ToQColor(OleColor color, const QPalette& palette);

} // namespace OleColors
