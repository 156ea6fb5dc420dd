/*
 * Block numbers index a 65-slot array: blocks 0..63 use their own slots and the "none" entry 255
 * uses slot 64. The shared state is built on first use and reset in place.
 */
#include "blocks/BlockState.h"

#include <stdexcept>

namespace {

int indexOf(int block) {
    if (block >= 0 && block < BlockCount)
        return block;
    if (block == NoBlock)
        return BlockCount;
    throw std::out_of_range("no block " + std::to_string(block) + " in the catalogue");
}

} // namespace

BlockInfo& BlockCatalogueTable::operator[](int block) {
    return entries_[indexOf(block)];
}

const BlockInfo& BlockCatalogueTable::operator[](int block) const {
    return entries_[indexOf(block)];
}

BlockState& blockState() {
    static BlockState state;
    return state;
}

void resetBlockState() {
    blockState() = BlockState{};
}
