/*
 * Runs the block picker on the shared block state, which carries the starting block in and the
 * chosen one out.
 */
#include "modules/base/BlockPicking.h"

#include "blocks/BlockState.h"
#include "blocks/frmBlock.h"
#include "modules/base/DialogSeam.h"

#include <QPointer>

namespace modulewindow {

std::optional<std::uint8_t> PickBlock(QWidget& opener, std::uint8_t current, bool offerNone) {
    BlockState& blocks = blockState();
    blocks.SelectedBlock = current;
    blocks.BlockTable[NoBlock].Active = offerNone;
    // The picker's event loop may outlive the opener; this guard then turns null.
    const QPointer<QWidget> alive(&opener);
    {
        frmBlock picker(&opener);
        RunDialog(picker);
    }
    if (!alive)
        return std::nullopt;
    return std::uint8_t(blocks.SelectedBlock);
}

} // namespace modulewindow
