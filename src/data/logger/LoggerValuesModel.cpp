/*
 * Serves one session's records to a Qt view as a flat, read-only table. It keeps its own copies of
 * the records, the unit name and the captions, and formats a cell when the view asks for it. New
 * records reset the whole model, while new captions announce a header change alone.
 */
#include "data/logger/LoggerValuesModel.h"

#include "core/AppState.h"
#include "data/logger/LoggerViews.h"

LoggerValuesModel::LoggerValuesModel(QObject* parent) : QAbstractTableModel(parent) {}

void LoggerValuesModel::setRecords(const QList<datalogger::LoggerRecord>& records, const QString& unitName) {
    beginResetModel();
    records_ = records;
    unitName_ = unitName;
    endResetModel();
}

void LoggerValuesModel::setCaptions(const QStringList& captions) {
    captions_ = captions;
    emit headerDataChanged(Qt::Horizontal, 0, datalogger::RecordColumnCount - 1);
}

int LoggerValuesModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(records_.size());
}

int LoggerValuesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : datalogger::RecordColumnCount;
}

QVariant LoggerValuesModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // The row is checked before records_ is indexed; a valid index already rules out negative
    // rows.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= records_.size())
        return {};
    const datalogger::LoggerRecord& r = records_[index.row()];
    switch (index.column()) {
    case 0:
        return QString::number(index.row() + 1);
    case 1:
        return datalogger::GeneralDateTime(r.Time, QLocale());
    case 2:
        return datalogger::RecordValueText(r, unitName_);
    case 3:
        return r.Status == 0 ? modMain::DictText(QStringLiteral("txtFluv_030")) : QStringLiteral("---");
    default:
        return {};
    }
}

QVariant LoggerValuesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers, other roles and sections without a caption fall back to Qt's default, so
    // columns show numbers until captions are set.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= captions_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return captions_[section];
}
