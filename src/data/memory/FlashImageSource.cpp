/*
 * Describes where a memory image came from and which module it would be written to, and builds the
 * question put to the user before writing. Identities come from the module table of the link
 * state, the image's own serial from its cells. MismatchOf compares the two sides, and
 * WriteQuestion turns the result into translated lines of text.
 */
#include "data/memory/FlashImageSource.h"

#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/WindowParts.h"
#include "modules/common/SerialNumber.h"

using modulewindow::Text;

namespace flashee {

namespace {

QString moduleName(const ModuleIdentity& m) {
    return modMain::GetModuleName(m.moduleType, m.subType, m.device, m.slot, false);
}

// "name, slot n, serial number s", with the device in front of the slot on an RS485 bus.
QString moduleText(const ModuleIdentity& m) {
    QString text = moduleName(m) + QStringLiteral(", ");
    if (linkState().Rs485Mode)
        text += Text("txtFlashEE_032") + u' ' + QString::number(m.device) + QStringLiteral(", ");
    return text + Text("txtFlashEE_030") + u' ' + QString::number(m.slot) + QStringLiteral(", ") +
           Text("txtFlashEE_031") + u' ' + m.serial;
}

QString typeText(const ModuleIdentity& m) {
    return moduleName(m) + QStringLiteral(" (") + QString::number(m.moduleType) + u')';
}

// Ends with a line break, so the question is built by simple appending.
QString line(const char* key, const QString& value) {
    return Text(key) + QStringLiteral(": ") + value + u'\n';
}

// The image's value stands before the slash, the target's after it.
QString mismatchLine(const char* key, const QString& image, const QString& target) {
    return Text(key) + u' ' + image + QStringLiteral(" / ") + target + u'\n';
}

} // namespace

bool ModuleIdentity::sameModule(const ModuleIdentity& other) const {
    // The serial "---" never matches, not even itself, so two modules without a known serial do
    // not count as the same. The subtype is not compared.
    return device == other.device && slot == other.slot && moduleType == other.moduleType &&
           serial == other.serial && serial != QStringLiteral("---");
}

ModuleIdentity ModuleAt(std::uint8_t slot, const QString& serial) {
    const LinkState& s = linkState();
    // The device is the address divided by 16: address 35 gives device 2.
    const std::uint8_t device = std::uint8_t(s.DeviceAddress / 16);
    const LinkState::ModuleEntry entry =
        slot <= 4 ? s.ModuleTable[device & 15][slot] : LinkState::ModuleEntry{255, 255, 255};
    return {device, slot, entry[0], entry[1], serial};
}

QString SerialOf(const ModuleMemoryImage::Cell& b) {
    // The lowest byte comes first: 1, 2, 0, 0 is 513. The casts come before the shifts because a
    // byte of 128 or more shifted by 24 would not fit a signed int.
    return serialnumber::Text(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                              std::uint32_t(b[3]) << 24);
}

QString ImageSerial(const ModuleMemoryImage& image) {
    // Cell 3 is bytes 12..15 of the image.
    return SerialOf(image.cell(3));
}

ImageMismatch MismatchOf(const ModuleMemoryImage& image, const ImageSource& source,
                         const ModuleIdentity& target) {
    ImageMismatch m;
    // An image without a known source module reports no type mismatch. Serials are compared as
    // text, so target.serial must have the form SerialOf produces.
    m.moduleType = source.module && source.module->moduleType != target.moduleType;
    m.serial = ImageSerial(image) != target.serial;
    return m;
}

QString WriteQuestion(const ModuleMemoryImage& image, const ImageSource& source,
                      const ModuleIdentity& target) {
    QString text;
    if (source.module)
        text += line("txtFlashEE_027", moduleText(*source.module));
    // With no source module, the file line also carries the serial found in the image, since no
    // module line has shown one.
    if (!source.file.isEmpty())
        text +=
            line("txtFlashEE_028", source.module ? source.file
                                                 : source.file + QStringLiteral(", ") +
                                                       Text("txtFlashEE_031") + u' ' + ImageSerial(image));
    text += line("txtFlashEE_029", moduleText(target));
    const ImageMismatch mismatch = MismatchOf(image, source, target);
    if (mismatch.any())
        text += u'\n';
    // Reading *source.module relies on MismatchOf, which sets moduleType only when a source module
    // exists.
    if (mismatch.moduleType)
        text += mismatchLine("txtFlashEE_033", typeText(*source.module), typeText(target));
    if (mismatch.serial)
        text += mismatchLine("txtFlashEE_034", ImageSerial(image), target.serial);
    return text + u'\n' + Text("txtFlashEE_035");
}

} // namespace flashee
