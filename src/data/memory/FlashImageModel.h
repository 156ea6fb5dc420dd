#pragma once

#include "data/memory/PageNames.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>

// The memory editor's grid: one row a page of FlashImage, columns "Pg#", the page's name and its
// four bytes (DTA1..DTA4) in hexadecimal, or "---" while no image is shown.
class FlashImageModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageColumn = 0;
    static constexpr int NameColumn = 1;
    static constexpr int FirstByteColumn = 2;
    static constexpr int ColumnCount = 6;

    explicit FlashImageModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setNames(const std::array<QString, flashee::PageCount>& names, const QString& nameHeader);
    // Bytes shown from FlashImage, or "---" in every byte cell.
    void setBytesShown(bool shown);
    bool bytesShown() const { return bytesShown_; }
    // The name column is left-aligned once an image has been shown.
    void setNamesLeftAligned(bool left);
    // FlashImage changed at this page.
    void pageChanged(int page);

private:
    std::array<QString, flashee::PageCount> names_;
    QString nameHeader_;
    bool bytesShown_ = false;
    bool namesLeft_ = false;
};
