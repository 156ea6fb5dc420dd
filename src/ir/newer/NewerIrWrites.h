#pragma once

#include "ir/newer/NewerIrPoints.h"

#include <QDate>

#include <array>
#include <cstdint>

// The newer IR module's calibration memory: whole-cell writes verified against the data the
// module echoes in its answer (bytes 3..6), re-sent at once when they differ; the points, the
// date, the reference pressure and the two characteristics; and the readers of the factory
// points and of both curves. Each operation says whether it went through.
namespace modCalibrationIR {

using CellData = std::array<std::uint8_t, 4>;

// Failures of one operation counted in one byte: from the 21st on each is shown with
// TxtMsg_p_072 and the count; a failure that would take the count past 255 ends the operation.
class VerifiedWriter {
public:
    enum class Result { Taken, NoAnswer, TooManyFailures };
    // [19, A, cell lo, cell hi, d0..d3] until the echo matches.
    Result write(int cell, const CellData& data);
    int failures() const { return failures_; }

    static constexpr int FirstShownFailure = 21;
    static constexpr int MaxFailures = 255;

private:
    int failures_ = 0;
};

// Cells 19 + i (verified), 39 + i and 79 + i of the 11 user points; False at the first
// unanswered frame, too many failures or a value that is no Offset24 (then nothing is sent).
bool OdeslijPunktyKalibracyjne();
// The same to 99 + i, 119 + i, 139 + i, copying columns 1 and 2 into 5 and 6.
bool OdeslijPunktyKalibracyjneFactory();
// [19, A, 1, 0, lo, hi, 0, 0] with the day, then 170 into cell 5 byte 0; nothing verified.
// True when both were answered.
bool OdeslijDateKalibracji(const QDate& day = QDate::currentDate());
// The current pressure (memory type 2, cell 24) into the reference: when answered, the two
// bytes go unverified into cell 62 bytes 0-1 by a word write, without a store. True when
// read and written.
bool StoreReferencePressure();
// [20, A, channel, 0, ...] then the store command; True when both were answered.
bool UsuwajZerowanie(std::uint8_t channel);

// The calibration record "CalibrationRecord_<serial>.csv" in the working folder (without an
// approximation line), then the active characteristic entry by entry with one flushed record
// line per verified entry; echoes into column 3. A record that cannot be created ends it
// before the first frame.
bool OdeslijTabeleKalibracyjna(const IrCalPointRecords& records);
// The same to the factory characteristic (512..767) into column 4, without a record.
bool OdeslijTabeleKalibracyjnaFactory();

// The 11 factory points (99 + i, 119 + i, 139 + i) into columns 5, 6, 8 and their flags into
// IrCalPointActive column 3; an unanswered read leaves NoValue and the point inactive. True
// when all 33 were answered.
bool ReadFactoryPoints();
// Both curves and both point sets (567 reads) as the older engine reads them; the count of
// unanswered reads, whose values are not charted.
int CzytajCharakterystykeIR();

} // namespace modCalibrationIR
