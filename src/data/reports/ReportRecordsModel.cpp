/*
 * Presents the loaded report to a Qt view as a read-only table. Rows and texts are asked of the
 * reader on demand, while the mapping from grid column to table entry is cached in entries_ and
 * rebuilt by Reload. After the records or columns change, Reload must run so that views drop their
 * old indexes. The reader and the column table are held by reference and must outlive the model.
 */
#include "data/reports/ReportRecordsModel.h"

#include "data/reports/ReportColumns.h"
#include "data/reports/clsReportsOrvix.h"

#include <QFont>

ReportRecordsModel::ReportRecordsModel(const clsReportsOrvix& reader, const ReportColumns& columns,
                                       QObject* parent)
    : QAbstractTableModel(parent), reader_(reader), columns_(columns) {
    Reload();
}

void ReportRecordsModel::Reload() {
    beginResetModel();
    entries_.clear();
    // A column without an entry is kept as -1, so the list's size stays equal to the grid's column
    // count.
    for (int c = 0; c < columns_.GridColumnCount(); ++c)
        entries_.append(columns_.EntryOfGridColumn(c));
    endResetModel();
}

QString ReportRecordsModel::cellText(int record, int gridColumn) const {
    // The default of -1 treats a column outside the list like one without an entry.
    const int entry = entries_.value(gridColumn, -1);
    if (entry < 0)
        return {};
    return reader_.RecordValueAt(record, columns_[entry].field, report::ResultType::Formatted);
}

QString ReportRecordsModel::caption(int gridColumn) const {
    const int entry = entries_.value(gridColumn, -1);
    return entry < 0 ? QString() : columns_[entry].caption;
}

int ReportRecordsModel::rowCount(const QModelIndex& parent) const {
    // In a table a cell has no children, so a valid parent gets 0 rows.
    return parent.isValid() ? 0 : reader_.RecordCount();
}

int ReportRecordsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant ReportRecordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant ReportRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers are left to the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return caption(section);
    case Qt::FontRole: {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}
