#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// Which menu items and toolbar buttons of the main window are visible and enabled, from the
// state of the link and the access mode. Plain data, so the rules are tested without a window.
struct MenuInputs {
    bool aoModuleMode = false;
    bool serviceMode = false;
    bool online = false; // NoAnswer is clear
    bool rs485Mode = false;
    bool dkmDisplay = false;
    std::uint8_t cpuWorkMode = 255;
    std::uint8_t moduleType = 255;
    QString mainUnitVersion; // of device Rs485Address, position 0
    QString edition;
    // Module table of the device the menus show: type per position 0..4.
    std::array<std::uint8_t, 5> positionTypes{255, 255, 255, 255, 255};
    // Name with version of the module at a position (its caption in the service menus).
    std::function<QString(int position)> moduleName;
};

struct ItemState {
    bool visible = true;
    bool enabled = true;
    QString caption; // empty: keep the dictionary caption
};

struct MenuStates {
    // In analogue-output-module mode only these two items change.
    bool onlyServiceAnalogueOutputs = false;

    bool serviceMenus = false; // mnuServiceSettings and mnuDebug visible, mnuMode checked
    ItemState operatingCycle, relays, flashCard, displays, sensorStatus, calibration;
    ItemState mainSettings, results, analogOutputs, serviceSettings, flashCardSettings, certificate;
    // mnuCPU, mnuSlot1..3 and mnuFlashEE(0..3): same module names and enabling.
    std::array<ItemState, 4> serviceItems;
    std::array<ItemState, 4> flashItems;
    ItemState vocSensor;
    // mnuCalib2IRCPU, mnuCalib2IR1..3.
    std::array<ItemState, 4> calibrationItems;
    bool toolSettings = false, toolResults = false, toolFlashCard = false, toolDisplay = false;
    bool toolScheduler = false, toolAnalogue = false, toolRelay = false;
    bool rs485Box = false;
    QString displaysCaption; // "DisplayDKM" when the display/recorder module answered
};

MenuStates ComputeMenuStates(const MenuInputs& in);
