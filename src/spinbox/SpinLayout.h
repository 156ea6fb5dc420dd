#pragma once

#include "spinbox/spinbox_export.h"

#include <optional>

// Where the parts of the spin box go, in twips (1/1440 inch), free of any widget: a frame
// that fills the control and holds the edit and the arrow pair side by side.
namespace SpinLayout {

constexpr int ArrowWidth = 260;
constexpr int FirstArrowWidth = 240; // the arrow pair's width before the first layout
constexpr int MinimumHeight = 285;
constexpr int MinimumWidth = 495;

enum class ArrowSide { Right, Left };

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipRect&) const = default;
};

struct TwipSize {
    int width = 0;
    int height = 0;
    bool operator==(const TwipSize&) const = default;
};

// What the layout reads: the control's outer size and the size within its border, and the
// parts as they are now (a part that cannot be placed keeps its size for the next step).
struct Input {
    ArrowSide side = ArrowSide::Right;
    TwipSize control;
    TwipSize controlInner;
    TwipSize frame;
    int frameBorder = 0; // each side of the frame part
    int textWidth = 0;
    int arrowWidth = FirstArrowWidth;
};

// Rectangles of the parts, relative to the inner area of their holder; a part whose
// rectangle would have a negative size keeps its place (nullopt). enlargeTo is set when the
// control is below its minimum size and must grow, which lays it out again.
struct Placement {
    std::optional<TwipRect> frame;
    std::optional<TwipRect> text;
    std::optional<TwipRect> arrows;
    std::optional<TwipSize> enlargeTo;
};

TIMESPIN42_EXPORT Placement LayOut(const Input& in);

} // namespace SpinLayout
