#pragma once

#include <QAbstractTableModel>

class ReportColumns;
class clsReportsOrvix;

// The records of the loaded report as the grid's rows, one grid column per visible entry of
// the column table. Texts are asked of the reader as the view needs them.
class ReportRecordsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ReportRecordsModel(const clsReportsOrvix& reader, const ReportColumns& columns,
                       QObject* parent = nullptr);

    // The reader's records or the table's columns changed.
    void Reload();

    // The cell of a record in a grid column; empty for a column without an entry.
    QString cellText(int record, int gridColumn) const;
    QString caption(int gridColumn) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const clsReportsOrvix& reader_;
    const ReportColumns& columns_;
    // The entry of each grid column, -1 for none.
    QList<int> entries_;
};
