/*
 * Presents the shared flash image as a read-only table for a view. Names, their header and two
 * display flags live in the model, but the bytes are fetched from flashImageState() whenever a
 * cell is drawn. Code that changes the image must therefore call pageChanged, or the view keeps
 * showing the old bytes. The setters store their value first and then signal the affected columns.
 */
#include "data/memory/FlashImageModel.h"

#include "data/memory/FlashImageState.h"
#include "data/memory/MemoryTransfer.h"

#include <QFont>

FlashImageModel::FlashImageModel(QObject* parent) : QAbstractTableModel(parent) {}

int FlashImageModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : flashee::PageCount;
}

int FlashImageModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FlashImageModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int page = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == PageColumn)
            return QString::number(page);
        if (column == NameColumn)
            return names_[std::size_t(page)];
        // Page numbers and names are answered above, so they stay visible while the bytes are
        // hidden.
        if (!bytesShown_)
            return QStringLiteral("---");
        // Page 3, column 4 reads byte 4 * 3 + 4 - 2 = 14, the third byte of that page.
        return flashee::ByteText(flashImageState().FlashImage.byte(4 * page + column - FirstByteColumn),
                                 true);
    case Qt::TextAlignmentRole:
        if (column == NameColumn && namesLeft_)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignCenter);
    case Qt::FontRole:
        if (column == NameColumn) {
            QFont font(QStringLiteral("Courier New"));
            // The hint lets Qt choose another typewriter-style font where this family is not
            // installed.
            font.setStyleHint(QFont::TypeWriter);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant FlashImageModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (section == PageColumn)
        return QStringLiteral("Pg#");
    if (section == NameColumn)
        return nameHeader_;
    // Sections 2..5 become DTA1..DTA4.
    return QStringLiteral("DTA%1").arg(section - FirstByteColumn + 1);
}

void FlashImageModel::setNames(const std::array<QString, flashee::PageCount>& names,
                               const QString& nameHeader) {
    names_ = names;
    nameHeader_ = nameHeader;
    // The header has its own signal; dataChanged covers just the cells.
    emit headerDataChanged(Qt::Horizontal, NameColumn, NameColumn);
    emit dataChanged(index(0, NameColumn), index(flashee::PageCount - 1, NameColumn));
}

void FlashImageModel::setBytesShown(bool shown) {
    bytesShown_ = shown;
    emit dataChanged(index(0, FirstByteColumn), index(flashee::PageCount - 1, ColumnCount - 1));
}

void FlashImageModel::setNamesLeftAligned(bool left) {
    namesLeft_ = left;
    emit dataChanged(index(0, NameColumn), index(flashee::PageCount - 1, NameColumn));
}

void FlashImageModel::pageChanged(int page) {
    // The page must lie in 0..PageCount - 1, as index() returns an invalid index for other rows.
    emit dataChanged(index(page, FirstByteColumn), index(page, ColumnCount - 1));
}
