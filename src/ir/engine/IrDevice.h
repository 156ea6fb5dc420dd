#pragma once

#include "ir/engine/IrState.h"
#include "ir/engine/IrVariant.h"

#include <QDate>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The calibration memory of an IR module at DeviceAddress: X20, zeroing, the point sets, the
// calibration date and the two characteristics, written with the checks the module allows and
// read back into the IR state. No widget in it; a window hands in what it shows through the
// hooks. Every operation says whether the module answered and took what was written.
namespace ir {

class CalibrationRecord;
struct IrGrid;

enum class PointSet { User, Factory };

// What the carrying window does around the engine's operations.
struct IrWindowHooks {
    // The window's enabling routine (UstalAktywnoscWFormie), run whenever Busy changes.
    std::function<void()> activityChanged;
    // Greys the window's stop button while the characteristics are read, and enables it again.
    std::function<void(bool enabled)> stopButtonEnabled;
};

class IrDevice {
public:
    explicit IrDevice(IrVariant variant = twoChannelIrVariant());

    const IrVariant& variant() const { return variant_; }
    IrWindowHooks hooks;

    // Writes X20 (the zero point's Ch2) in the variant's layout, stores, reads the cell back
    // into IrX20. True when the value read back is the one written. Nothing is sent for a value
    // that is no Offset24; a word or the store left unanswered ends it as failed.
    bool ZapiszX20(double ch2);

    // "Remove zero": command 20 for the channel, three tries, then the store command. True when
    // both were answered.
    bool UsuwajZerowanie(std::uint8_t channel);
    // "Zeroing": command 5 with 0 (32768 as Offset16), then the store command. True when both
    // were answered.
    bool ZeroChannel(std::uint8_t channel);

    // The 11 points of IrCalPoints (concentration with byte 3 = 0 ticked or 255 not, Ch1, Ch2)
    // to the user or factory point cells, without a store command. Stops at the first write the
    // module did not answer or, in a slot, did not take (its answer bytes 3..6 are not the data
    // written). Nothing is sent when a value is no Offset24.
    bool OdeslijPunktyKalibracyjne();
    bool OdeslijPunktyKalibracyjneFactory();
    // Today's DayNumber to the date cell, without a store command; True when it was taken.
    bool OdeslijDateKalibracji(const QDate& day = QDate::currentDate());

    // The calibration record "CalibrationRecord_<serial>.csv" in the working folder and the
    // active characteristic (IrCharacteristic column 2) entry by entry, each written and read
    // back; the values read back go to column 3. A mismatch (an unanswered read too) starts
    // again at entry 0; the 21st failed attempt shows the count with TxtSIR_030 and fails.
    // A record that cannot be created is reported and ends it before the first frame.
    bool OdeslijTabeleKalibracyjna(const IrGrid& grid);
    // The same to the factory characteristic into column 4, without a record.
    bool OdeslijTabeleKalibracyjnaFactory();

    // Both characteristics (columns 3 and 4) and both point sets (IrCalPoints columns 3..6, 8
    // and their active flags). Every read is tried; an unanswered one leaves NoValue (a point
    // whose reads went unanswered is inactive), is counted and shown in a box, and
    // IrCharacteristicRead stays False. Returns the count of unanswered reads.
    int CzytajCharakterystykeIR();

    // The factory characteristic copied into the active one entry by entry: each factory cell
    // read and its four bytes written unchanged, the status panel counting the points; a read
    // unanswered or a write not taken ends the copy. A full copy is followed by the zeroing's
    // removal (with its store command); nothing is read back. Says how far it got.
    struct FactoryRestore {
        int entriesCopied = 0; // entries 0 .. entriesCopied - 1 hold the factory values
        bool zeroingRemoved = false;
        bool done() const { return entriesCopied == CharacteristicEntries && zeroingRemoved; }
    };
    FactoryRestore RestoreFactoryCharacteristic();

    // "Read cal. points" / "Read factory": the point set into the grid (box, concentration in
    // the module's unit, Ch1, Ch2) and the set's active flags, stopping at the first unanswered
    // read. After all 11 rows, row 1 is the ticked zero point. True when all were read.
    bool ReadCalPoints(PointSet set, IrGrid& grid);

private:
    using CellData = std::array<std::uint8_t, 4>;

    bool writePoints(PointSet set);
    bool writeCharacteristic(int firstCell, int column, CalibrationRecord* record);
    int firstPointCell(PointSet set) const;

    IrVariant variant_;
};

} // namespace ir
