#pragma once

#include "data/memory/ModuleMemoryImage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// The certificate backup: the memory images of the modules in slot positions 0..3, the factory
// backup block written into the main unit's image, and one file per module.
namespace certificate {

using ModuleImages = std::array<ModuleMemoryImage, 4>;

// A slot position as the certificate window lists it.
struct BackupModule {
    bool present = false; // its name is not "---"
    std::uint8_t type = 255;
    QString name;       // lblSensor
    QString serialText; // lblSerialNo: eight digits, or "err"
    std::uint8_t versionMajor = 0;
    std::uint8_t versionMinor = 0;
};
using BackupModules = std::array<BackupModule, 4>;

// Where a backup read stopped: the slot position and the cell that went unanswered.
struct BackupReadOutcome {
    bool complete = false;
    int module = -1;
    int cell = -1;
};
// Every image filled with 255, then cells 0..lastCell of every present module read into its image
// (Slot := its position). beforeCell(module, cell) runs before each read.
BackupReadOutcome ReadBackupImages(ModuleImages& images, const BackupModules& modules, int lastCell,
                                   const std::function<void(int module, int cell)>& beforeCell);

// Writes the factory backup block into images[0] (offsets 3071..3333): the main-unit part always,
// the multi-sensor, electrochemical and IR parts for the modules found; the bytes of a part without
// its module stay as the main unit's image holds them. today is a day number, o2Block the block
// of "O2". Empty when composed, else why not.
QString ComposeFactoryBackup(ModuleImages& images, const BackupModules& modules, int today, int o2Block);

// "FlashEE_" serial "_" name with every blank as "_" ".bin".
QString BackupFileName(const BackupModule& module);

} // namespace certificate
