#pragma once

#include <QPixmap>
#include <QString>

namespace modSettings {

// The picture beside an input's actions in the work-cycle window: a switching signal (a rising
// edge) that enters the analyser at the named input. It shows no terminals or wiring, which
// differ between the device kinds.
QPixmap CycleInputPicture(const QString& inputName, int size);

} // namespace modSettings
