#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// The names of a module's memory cells ("pages") for the memory editor, from the page-name file
// of its kind in the program folder. A line "first÷last;name" (or "page;name") names those pages,
// "-1;name" names every page no other line names; later lines win. "÷" may come in UTF-8 or as
// the byte 0xF7 of the Windows code pages.
namespace flashee {

constexpr int PageCount = 1024;

struct PageNames {
    std::array<QString, PageCount> names; // the default name already in the pages no line named
    QString defaultName;
    // Lines (counted from 1) whose page field is no number, and lines whose pages ran outside
    // 0..1023 and were cut to that range.
    QList<int> unreadableLines;
    QList<int> clippedLines;
};

PageNames ParsePageNames(const QByteArray& fileBytes);

// The page-name file of the module: by the main unit's type first (27, 144, 152), then by the
// type of the slot module for slots 1..3, else the main unit's file.
QString PageNameFileName(std::uint8_t mainUnitType, int slot, std::uint8_t slotModuleType);

// The names from that file in folder; every name empty when it is missing or unreadable.
PageNames LoadPageNames(const QString& folder, const QString& fileName);

} // namespace flashee
