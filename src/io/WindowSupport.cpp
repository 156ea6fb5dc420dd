/*
 * Passes the shared closing question a warning icon and the dictionary's warning text, and turns a
 * hardware variant and module type into a picture kind.
 */
#include "io/WindowSupport.h"

#include "core/Prompter.h"
#include "link/WindowSession.h"
#include "modules/base/ClosingQuestion.h"
#include "modules/base/DialogSeam.h"

#include <QDialog>
#include <QVariant>

namespace iowindow {

bool AskToSaveBeforeClosing(const QString& title, const QString& question, const char* refusalKey,
                            const std::function<bool()>& save) {
    return modulewindow::AskToSaveBeforeClosing(
        {Prompter::Icon::Warning, modulewindow::Text("Txt_Warning"), question}, title, refusalKey, save);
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
        // Variant 255 leaves the choice to the module type: type 27 gives "miniorvix", while type
        // 30 gives back the caller's own text.
        return moduleType == 27 ? QStringLiteral("miniorvix") : unsetOnOthers;
    default:
        return QStringLiteral("NoRelays");
    }
}

} // namespace iowindow
