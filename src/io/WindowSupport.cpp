#include "io/WindowSupport.h"

#include "core/Prompter.h"
#include "link/WindowSession.h"
#include "modules/DialogSeam.h"

#include <QDialog>
#include <QVariant>

namespace iowindow {

bool AskToSaveBeforeClosing(const QString& title, const QString& question, const char* refusalKey,
                            const std::function<bool()>& save) {
    const Prompter::Reply reply = prompter().message(
        Prompter::Icon::Warning, modulewindow::Text("Txt_Warning"), question, Prompter::Buttons::YesNoCancel);
    if (reply == Prompter::Reply::Cancel)
        return false;
    if (reply == Prompter::Reply::No)
        return true;
    if (refusalKey) {
        prompter().error(title, modulewindow::Text(refusalKey));
        return false;
    }
    if (save())
        return true;
    prompter().error(title, modulewindow::Text("TxtMsg_049"));
    return false;
}

QString PictureKindOfLayout(std::uint8_t hardwareVariant, std::uint8_t moduleType,
                            const QString& unsetOnOthers) {
    switch (hardwareVariant) {
    case 0:
        return QStringLiteral("orvix");
    case 1:
        return QStringLiteral("miniorvix");
    case 2:
        return QStringLiteral("velird");
    case 255:
        return moduleType == 27 ? QStringLiteral("miniorvix") : unsetOnOthers;
    default:
        return QStringLiteral("NoRelays");
    }
}

} // namespace iowindow
