#pragma once

#include "app/MenuRules.h"
#include "core/ColumnMenu.h"
#include "core/HookInstallations.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;

// The main window: menus, toolbar with the RS485 device box, and the status bar.
class MDIGlowne : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIGlowne(QWidget* parent = nullptr);
    ~MDIGlowne() override;

    // Reads [Settings], loads the language and refreshes the menus.
    void LoadSettings();
    // Writes [Settings] back.
    void SaveSettings();
    // A port named on the command line: used for this run, not written to [Settings].
    void UsePortForThisRun(const QString& port);

    void UpdateMenus(bool readCpuConfig);
    void UpdateStatusBar(bool directModule);
    void LocaliseMainWindow();
    // Refills the RS485 device box from the module table, on the device detection picked.
    void FillRs485DeviceList();

    QAction* action(const QString& name) const { return actions_.value(name); }
    QMenu* menu(const QString& name) const { return menus_.value(name); }
    QLabel* panel(const QString& key) const { return panels_.value(key); }
    QComboBox* rs485Box() const { return rs485Box_; }
    // Selects item `index` of the RS485 device box and changes to its device, as a click does.
    void ChooseRs485Device(int index);

    // The column menu (mnuKolumny) for a grid: its items hide the column under the mouse or
    // show or hide them all. Returns when the menu closes.
    void PopupColumnMenu(ColumnMenuClient& grid, int column, const QPoint& globalPos);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void connectHandlers();
    void applyMenuStates(const MenuStates& states);
    QAction* addItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut = {});
    QMenu* addMenu(QMenu* parent, const char* name, const char* caption);
    void switchAccessMode();
    // Opens a device window in a window session; nothing while a needed analyser does not answer.
    void openDeviceWindow(bool needsAnalyser, const std::function<void()>& show);
    void openConnectionSettings();
    void runDisabled(const std::function<void()>& action);
    // The link's upward calls (status bar, menus, RS485 box, catalogue, settings window) come
    // here while the window lives; detach() removes them and the window's global pointer.
    void installHooks();
    void detach();

    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QLabel*> panels_;
    QHash<QString, QAction*> tools_;
    QToolBar* toolBar_ = nullptr;
    QComboBox* rs485Box_ = nullptr;
    QLabel* rs485Caption_ = nullptr;
    QMenu* columnsMenu_ = nullptr;
    QPointer<QWidget> frameLogWindow_;
    // The grid and column the column menu serves while it is up.
    ColumnMenuClient* columnGrid_ = nullptr;
    int columnUnderMouse_ = -1;
    bool fillingRs485Box_ = false;
    QString settingsComPort_; // [Settings] Com as the file holds it
    HookInstallations hooks_;
};

// The one main window, for the refreshes the link asks for; null before it exists.
MDIGlowne* mainWindow();
