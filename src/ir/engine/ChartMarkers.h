#pragma once

#include <QColor>
#include <QImage>

// Marker pictures for point series whose shape the chart library does not draw itself.
namespace ir {

enum class MarkerShape { Cross, Plus, DownTriangle };

constexpr int MarkerPixels = 11;

QImage MarkerImage(MarkerShape shape, const QColor& colour);

} // namespace ir
