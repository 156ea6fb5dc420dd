#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

namespace modulewindow {

// Runs the block picker modal for `opener`, starting at `current`, offering "none" or not;
// the block chosen (current when cancelled), nullopt when the opener was closed meanwhile.
std::optional<std::uint8_t> PickBlock(QWidget& opener, std::uint8_t current, bool offerNone);

} // namespace modulewindow
