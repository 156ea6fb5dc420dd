#pragma once

#include "data/memory/ModuleMemoryImage.h"

#include <QString>

#include <cstdint>
#include <optional>

// Where the memory editor's image came from, and what writing it into a module means: the image
// of one module must never pass for another's.
namespace flashee {

// A module as the editor tells modules apart.
struct ModuleIdentity {
    std::uint8_t device = 0; // RS485 address
    std::uint8_t slot = 0;
    std::uint8_t moduleType = 255;
    std::uint8_t subType = 255; // names the module only
    QString serial;             // cell 3 as eight digits; "---" when it was not read
    // Same place, same kind, same serial number; a module whose serial number was not read is
    // no module's twin.
    bool sameModule(const ModuleIdentity& other) const;
};

// The module the link addresses at this slot of the current device, with its serial number.
ModuleIdentity ModuleAt(std::uint8_t slot, const QString& serial);
// The serial number a cell 3 holds, as the module's own serial number reads; an image's.
QString SerialOf(const ModuleMemoryImage::Cell& cell3);
QString ImageSerial(const ModuleMemoryImage& image);

// The source of an image: the module it was read from (unknown for an image loaded from a file),
// and the file it was last loaded from or saved to.
struct ImageSource {
    std::optional<ModuleIdentity> module;
    QString file;
};

// What tells an image from the module it is about to be written into. A module type is only
// compared when the image's source module is known.
struct ImageMismatch {
    bool moduleType = false;
    bool serial = false;
    bool any() const { return moduleType || serial; }
};
ImageMismatch MismatchOf(const ModuleMemoryImage& image, const ImageSource& source,
                         const ModuleIdentity& target);

// The question asked before an image is written: the image's source, the target module, every
// mismatch, and whether to write.
QString WriteQuestion(const ModuleMemoryImage& image, const ImageSource& source,
                      const ModuleIdentity& target);

} // namespace flashee
