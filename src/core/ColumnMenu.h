#pragma once

#include <QPoint>

#include <functional>

// A grid whose columns the main window's pop-up column menu hides and shows.
class ColumnMenuClient {
public:
    virtual ~ColumnMenuClient() = default;
    virtual void HideColumn(int column) = 0;
    virtual void ShowAllColumns() = 0;
    virtual void HideAllColumns() = 0;
    // Whether the menu offers to hide this column.
    virtual bool CanHideColumn(int column) const { return column >= 0; }
};

namespace modMain {

// Pops up the main window's column menu at a screen position for a grid, with the column under
// the mouse; the menu's items act on that grid. Installed by the main window while it lives;
// while empty nothing pops up.
using ColumnMenuPopupHook = std::function<void(ColumnMenuClient& grid, int column, const QPoint& globalPos)>;
ColumnMenuPopupHook& ColumnMenuPopup();

} // namespace modMain
