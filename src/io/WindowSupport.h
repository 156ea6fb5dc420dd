#pragma once

#include "core/ChangeMarks.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QString>

#include <cstdint>
#include <functional>

class QDialog;
class QWidget;

// What the relay and analogue-output windows share.
namespace iowindow {

// Element i of a control array, named "Name_i".
template <typename Widget> Widget* Element(const char* array, int i, QWidget* parent) {
    return modulewindow::Named<Widget>(modulewindow::ElementName(array, i), parent);
}

using modMain::IsMarkedChanged;
using modMain::MarkChanged;

using modulewindow::ShowDeviceWindow;

// The closing question of a window with unsaved changes (Yes, No, Cancel): Cancel keeps the
// window, No lets it close, Yes saves first. A save that is refused (refusalKey, a dictionary
// key) or fails ("TxtMsg_049") is reported and keeps the window, so nothing edited is lost.
bool AskToSaveBeforeClosing(const QString& title, const QString& question, const char* refusalKey,
                            const std::function<bool()>& save);

// The kind of the relay and output pictures by pin layout: 0 "orvix", 1 "miniorvix", 2
// "velird", 255 "miniorvix" on type 27 and `unsetOnOthers` elsewhere, other "NoRelays".
QString PictureKindOfLayout(std::uint8_t hardwareVariant, std::uint8_t moduleType,
                            const QString& unsetOnOthers);

} // namespace iowindow
