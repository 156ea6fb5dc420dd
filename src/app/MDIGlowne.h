#pragma once

#include "app/MenuRules.h"

#include <QHash>
#include <QMainWindow>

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

    // The window opened for a neighbour's menu item, until that window is built.
    static void ShowPlaceholder();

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
    void openDeviceWindow(bool needsAnalyser);
    void openConnectionSettings();
    void runDisabled(const std::function<void()>& action);

    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QLabel*> panels_;
    QHash<QString, QAction*> tools_;
    QToolBar* toolBar_ = nullptr;
    QComboBox* rs485Box_ = nullptr;
    QLabel* rs485Caption_ = nullptr;
    QMenu* columnsMenu_ = nullptr;
    bool fillingRs485Box_ = false;
};

// The one main window, for the refreshes the link asks for; null before it exists.
MDIGlowne* mainWindow();
