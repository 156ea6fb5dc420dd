#pragma once

#include <QString>

#include <array>
#include <cstdint>

// One measured quantity of the analyser.
struct BlockInfo {
    bool Active = false;
    QString ShortName;
    QString LongName;
    int Group = 0;
    int SourceCount = 0;
    // One entry per source, each ending with ",": "CPU_2,", "DodeRiri_0,", "VOC_module,".
    QString Sources;
    QString FirmwareVersion;
    bool Auxiliary = false;
    int DescriptorByte = 255;
    int Decimals = 255;
    int Unit = 0;
    int Divider = 255;
    float RangeMin = -32768;
    float RangeMax = 32768;
};

constexpr int BlockCount = 64;
constexpr int NoBlock = 255;

// BlockInfo per block 0..63 and the "none" entry 255. Other numbers are not entries: they
// throw std::out_of_range.
class BlockCatalogueTable {
public:
    BlockInfo& operator[](int block);
    const BlockInfo& operator[](int block) const;
    static bool isEntry(int block) { return (block >= 0 && block < BlockCount) || block == NoBlock; }

private:
    std::array<BlockInfo, BlockCount + 1> entries_;
};

// The catalogue and the hand-over of the block picker. One instance; tests reset it with
// resetBlockState().
struct BlockState {
    BlockCatalogueTable BlockTable;
    std::array<float, BlockCount> BlockDefaultMin{};
    std::array<float, BlockCount> BlockDefaultMax{};
    // Warning lines collected by the range step of a rebuild.
    QString BlockWarnings;
    // Block handed to and from the block picker; 255 = none.
    std::uint8_t SelectedBlock = NoBlock;
    // Range code of the last IR range read by the catalogue.
    int IrDeltaPpm = 0;
};

BlockState& blockState();
void resetBlockState();
