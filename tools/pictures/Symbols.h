#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

// Drawing pieces the pictures share: symbols only, no pins or wiring of a real device.
namespace symbols {

inline const QColor Ink{40, 40, 40};
inline const QColor Faint{170, 170, 170};
inline const QColor LampOn{40, 190, 60};
inline const QColor LampOff{90, 90, 90};

// A connection point: a small open circle.
void Terminal(QPainter& p, QPointF at, const QColor& ink = Ink);
// A round indicator lamp, lit or dark.
void Lamp(QPainter& p, QPointF centre, double radius, bool lit);
// A short caption in the picture's own font, centred in the given box.
void Caption(QPainter& p, const QRectF& box, const QString& text, int pixelSize, const QColor& ink = Ink);
// A round meter with its unit letter inside (V, mA).
void Meter(QPainter& p, QPointF centre, double radius, const QString& unit, const QColor& ink = Ink);

} // namespace symbols
