/*
 * Turns a snapshot of the link, the access mode and the module table into the visibility, enabling
 * and captions of menu items and tool buttons. ComputeMenuStates begins with the defaults of
 * ItemState, visible and enabled, and overrides them step by step. Order matters: the edition rule
 * overrides the module type rules, and the tool button flags are derived last from the finished
 * items.
 */
#include "app/MenuRules.h"

#include "core/Encodings.h"
#include "core/ModuleKinds.h"

MenuStates ComputeMenuStates(const MenuInputs& in) {
    MenuStates m;
    if (in.aoModuleMode) {
        m.onlyServiceAnalogueOutputs = true;
        m.serviceSettings.enabled = true;
        return m;
    }
    m.serviceMenus = in.serviceMode;
    const std::uint8_t type = in.moduleType;

    // The service and calibration items share their captions: position and module name.
    static const char* const prefixes[] = {"CPU: ", "   Slot 1: ", "   Slot 2: ", "   Slot 3: "};
    for (int p = 0; p < 4; ++p) {
        const QString name = in.moduleName ? in.moduleName(p) : QString();
        const QString caption = QString::fromLatin1(prefixes[p]) + name;
        // Position 0 is enabled whatever its type, while slots 1 to 3 need a sensor module. These
        // items are filled outside service mode too.
        m.calibrationItems[p] = {true, p == 0 || modulekind::isSensorModule(in.positionTypes[p]), caption};
        if (in.serviceMode) {
            const bool present = in.positionTypes[p] != 255;
            m.serviceItems[p] = {true, present, caption};
            m.flashItems[p] = {true, present, QStringLiteral("FlashEE: ") + name};
        }
    }
    if (in.serviceMode)
        m.vocSensor.enabled = in.positionTypes[4] == modulekind::VocSensor;
    m.certificate.visible = in.serviceMode;

    // Hidden only when all three tests fail, for example work mode 2 with a mini analyser sensor
    // and a main unit older than 8.9.0.
    m.operatingCycle.visible = in.cpuWorkMode < 2 || !modulekind::isMiniAnalyserSensor(type) ||
                               modMain::VersionAtLeast(in.mainUnitVersion, QStringLiteral("8.9.0"));
    m.operatingCycle.enabled = in.online;
    // Types 28 and 29 show these items, 30 hides them, other types leave them as they are
    // (visible, since nothing else hides them before).
    const bool miniShown = !modulekind::isVelirHostrand(type);
    m.relays = {miniShown, in.online, {}};
    m.flashCard = {miniShown, true, {}};
    m.displays = {miniShown, in.online, {}};
    m.sensorStatus = {modulekind::isVelirEOrHostrand(type), true, {}};
    m.calibration = {!modulekind::isVelirEOrHostrand(type), in.online, {}};
    if (in.edition == u"fluvan" || modulekind::isSingleSensorCpu(type)) {
        m.relays.visible = m.flashCard.visible = m.sensorStatus.visible = m.calibration.visible = false;
        m.displays.visible = type == 152;
    }
    for (ItemState* item :
         {&m.mainSettings, &m.results, &m.analogOutputs, &m.serviceSettings, &m.flashCardSettings})
        item->enabled = in.online;

    m.toolSettings = in.online;
    m.toolResults = m.results.visible && in.online;
    m.toolDisplay = m.displays.visible && in.online;
    m.toolScheduler = m.operatingCycle.visible && in.online;
    m.toolAnalogue = m.analogOutputs.visible && in.online;
    m.toolRelay = m.relays.visible && in.online;
    // This button ignores the link state, just as its menu item stays enabled while offline.
    m.toolFlashCard = m.flashCard.visible;
    m.rs485Box = in.rs485Mode;
    if (in.dkmDisplay)
        m.displaysCaption = QStringLiteral("DisplayDKM");
    return m;
}
