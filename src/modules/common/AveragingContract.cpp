/*
 * Chooses the rows of the averaging-time dialog from the name of the window that opened it.
 * ContractFor compares the name with the known windows in turn and builds most row lists with
 * rowsWritingBack, adjusting single rows where a window differs. The module type matters for one
 * window only.
 */
#include "modules/common/AveragingContract.h"

#include "core/ModuleKinds.h"
#include "modules/base/WindowCaptions.h"

namespace avrtime {

namespace {

using modulewindow::ElementName;

// Rows first..last, each written back into the opener's array element of its own number.
QList<Row> rowsWritingBack(int first, int last, int listLength, const char* array) {
    QList<Row> rows;
    // Both ends are included, so 0 to 3 gives four rows. Without an array name the write-back
    // control stays empty.
    for (int r = first; r <= last; ++r)
        rows.append({r, listLength, {}, {}, array ? ElementName(array, r) : QString(), r});
    return rows;
}

} // namespace

Contract ContractFor(const QString& caller, std::uint8_t moduleType) {
    if (caller == u"frmOrvixCPU")
        return {rowsWritingBack(0, 3, 30, "txtUsred"), false};
    if (caller == u"frmOrvixCPU_3")
        return {rowsWritingBack(0, 8, 15, "txtUsred"), true};
    if (caller == u"frmZuveVodav")
        return {rowsWritingBack(0, 9, 30, "txtUsred"), false};
    if (caller == u"frmDodeRiri") {
        QList<Row> rows = rowsWritingBack(0, 6, 30, "txtUsred");
        for (Row& row : rows) {
            row.openerLabel = ElementName("Label1", row.channel);
            // Row 6 gets a label but no gas text.
            if (row.channel <= 5)
                row.openerGas = ElementName("Text1", row.channel);
        }
        return {rows, false};
    }
    if (caller == u"frmRizuZA2ch")
        return {{{0, 60, QStringLiteral("Label21"), {}, ElementName("Text9", 0), 0},
                 {1, 240, QStringLiteral("Label33"), {}, ElementName("Text9", 1), 1},
                 {9, 30, QStringLiteral("Label34"), {}, ElementName("Text9", 9), 9}},
                false};
    if (caller == u"frmMiniOrvixRizuZA") {
        if (modulekind::isVelirEOrHostrand(moduleType)) {
            QList<Row> rows = rowsWritingBack(0, 6, 15, "Text20");
            // The first two channels offer up to 60 s, the other five up to 15 s.
            rows[0].listLength = rows[1].listLength = 60;
            return {rows, false};
        }
        // The mini window shows channel 2's time in Text9(9).
        return {{{0, 60, {}, {}, ElementName("Text9", 0), 0},
                 {1, 60, {}, {}, ElementName("Text9", 1), 1},
                 {2, 60, {}, {}, ElementName("Text9", 9), 2}},
                false};
    }
    // Any other window refreshes itself after the dialog.
    return {rowsWritingBack(0, 9, 30, nullptr), false};
}

} // namespace avrtime
