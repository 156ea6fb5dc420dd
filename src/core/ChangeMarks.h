#pragma once

class QWidget;

namespace modMain {

// A setting whose edited value differs from the one read is drawn bold and red, so the user sees
// what a save would write.
void MarkChanged(QWidget* control, bool marked);
bool IsMarkedChanged(const QWidget* control);

} // namespace modMain
