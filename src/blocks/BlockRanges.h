#pragma once

#include <optional>

// The last steps of a rebuild of the block catalogue: default ranges, the auxiliary flags from
// the CPU's auxiliary mask, and the range of every block.
namespace modBlock {

// The base gas a display source shows: itself (groups 1, 2), or the gas of its mg (group 6) or
// rel (group 8) variant. Sources that are no block of the catalogue, and other groups, give none.
std::optional<int> DisplayedBaseBlock(int source);

void SetDefaultBlockRanges();
// Reads the CPU's auxiliary mask (cell 68); on firmware below 10.3.5 first corrects it against
// the display settings and writes it back.
void SetAuxiliaryChennels();
void SetBlockRanges();

// A range maximum outside 0..25000 (other than a % block) becomes the block's default; a block
// whose range was never set is listed in BlockWarnings.
float CheckRangeMax(float value, int block);
// A range minimum outside -25000..0 becomes the block's default.
float CheckRangeMin(float value, int block);

} // namespace modBlock
