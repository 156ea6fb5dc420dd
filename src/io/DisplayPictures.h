#pragma once

#include <QPixmap>

// The displays window's pictures, drawn: a position without a display and the card slot,
// empty or with a card in it.
namespace displays {

QPixmap EmptyPositionPicture();
QPixmap CardSlotPicture(bool cardInserted);

} // namespace displays
