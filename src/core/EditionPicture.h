#pragma once

#include <QPixmap>
#include <QString>

namespace modMain {

// The about boxes' pictures, painted here: the title picture of the maker (0), of the
// Bralvent edition (1), of the Harlund edition (2), and the Kelda edition's picture (3).
enum class EditionPicture { Maker = 0, Bralvent = 1, Harlund = 2, Kelda = 3 };

QPixmap PaintEditionPicture(EditionPicture which, const QString& title);

} // namespace modMain
