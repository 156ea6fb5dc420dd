#pragma once

// The readers that ask the main unit, the slot modules and the VOC sensor which channels they
// have and enter the blocks those channels supply into BlockTable. Each addresses the module at
// DeviceAddress, which the rebuild selects.
namespace modBlock {

// Main units, by module type.
void CheckBlockCpuMini();       // 0..143, 160..223, 255: the stand-alone IR sensor
void CheckBlockCpuFluvan();     // 144..151
void CheckBlockCpuSingleElch(); // 152..159
void CheckBlockCpu3();          // 224..239
void CheckBlockCpu2();          // 240..254

// Slot modules.
void CheckBlockRizuZA();    // IR, 16..22
void CheckBlockDodeRiri();  // electrochemical, 32..47
void CheckBlockRoroRU();    // analogue inputs, 104..111
void CheckBlockZuveVodav(); // multi-sensor, 112..127

// The VOC sensor read through the CPU (slot position 4 holds type 43).
void CheckBlockVoc();

// Range of a block from the channel's range cell, or from the IR range code and divider cells.
void ReadChannelRange(int channel, int block, bool fromIrRangeCode = false);

// Units, decimals and descriptor bytes of blocks 0..63 from the CPU's descriptors.
bool UsesPackedDescriptor();
void ReadBlockDescriptors();

} // namespace modBlock
