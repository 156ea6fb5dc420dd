#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// What the averaging-time dialog offers and hands back, by the window that opened it
// (CallerFormName) and, for the mini analyser's window, by the module type.
namespace avrtime {

struct Row {
    int channel = 0;          // the row's number is the channel it writes
    int listLength = 30;      // times 1..listLength s
    QString openerLabel;      // the opener's control whose caption labels the row; empty: "AVRTime n"
    QString openerGas;        // the opener's control whose text follows the label in parentheses
    QString writeBack;        // the opener's control that gets the time after a save; empty: none
    int writeBackChannel = 0; // whose time it gets
};

struct Contract {
    QList<Row> rows;
    bool rounders = false; // rounders are offered and written for every row
};

Contract ContractFor(const QString& callerFormName, std::uint8_t moduleType);

} // namespace avrtime
