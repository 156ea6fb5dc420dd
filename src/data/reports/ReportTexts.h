#pragma once

#include "data/reports/ReportFile.h"

#include <QString>

// The texts of a report's records. Names come from fixed tables that do not depend on the
// connected analyser.
namespace report {

// "formated", "value", "valueOnDP", or a name the reader does not know.
enum class ResultType { Formatted, Value, ValueOnDP, Other };
ResultType ResultTypeOf(const QString& name);

// A field name ("number", "display3", "anaout5", "inouts1", ...) resolved once, so that a
// column can ask for many records without reading its name again.
struct FieldRef {
    enum class Kind {
        Number,
        DateTime,
        Status,
        Display,
        AnaOut,
        Relay1,
        Relay2,
        Pwm3,
        InOuts1,
        InOuts2,
        Unknown
    };
    Kind kind = Kind::Unknown;
    int index = 0; // 0..7 of the report fields or of the outputs (U1..U4, I1..I4)
};
FieldRef FieldRefOf(const QString& name);

// The text of one field of a record; gasCode is header byte 341 of its report.
QString FieldText(const Record& record, int gasCode, FieldRef field, ResultType type);
// The same appended to out, for callers that reuse one text for many cells.
void AppendFieldText(QString& out, const Record& record, int gasCode, FieldRef field, ResultType type);
// The text of an unknown field name.
inline constexpr char16_t UnknownFieldText[] = u"error RecordValue";

// 0..62 and 255 by the catalogue's short names of a main unit without special blocks
// (13 "N2O", 19 "T3", 20 "T4"); any other number, 63 included, "???".
QString BlockName(int block);
// 0 "ppm" .. 17 "l/h" (11 always "mV"), other codes "?".
QString UnitName(int unitCode);
// 0..6 the dictionary's "TxtTT_018" .. "TxtTT_024", other codes "???".
QString PhaseName(int phase);
// The value by its decimal code 0..3 ("0", "0.0", "0.00", "0.000", system separator); the
// codes 4..7 give an empty text. The code is taken modulo 8.
QString FormatByDecimals(int value, int decimalCode);

} // namespace report
