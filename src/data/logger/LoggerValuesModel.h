#pragma once

#include "data/logger/LoggerRecords.h"

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>

// The values of one session as the data logger's value table: number, time, value with the
// session's unit, status. Texts are made as the view asks for them.
class LoggerValuesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LoggerValuesModel(QObject* parent = nullptr);

    // Shows these values, the unit named once for all of them; empty shows none.
    void setRecords(const QList<datalogger::LoggerRecord>& records, const QString& unitName);
    void setCaptions(const QStringList& captions);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<datalogger::LoggerRecord> records_;
    QString unitName_;
    QStringList captions_;
};
