// Which menu items the main window shows and enables, by link state, module type and edition.
#include "app/MenuRules.h"

#include <gtest/gtest.h>

namespace {

// Builds the connected analyser that the tests below start from and then alter in a field or two.
// The given type fills both moduleType and position 0 of positionTypes, the main unit. Positions 1
// to 4 are the slots: 19 in slot 1, 33 in slot 3, and 255 in slots 2 and 4, which marks them
// empty. A changed entry here shifts the slot expectations in ServiceModeShowsTheModuleItems.
MenuInputs online(std::uint8_t type) {
    MenuInputs in;
    in.online = true;
    in.moduleType = type;
    in.cpuWorkMode = 165;
    in.mainUnitVersion = QStringLiteral("14.3.9");
    in.edition = QStringLiteral("velor");
    in.positionTypes = {type, 19, 255, 33, 255};
    in.moduleName = [](int p) { return QStringLiteral("module %1").arg(p); };
    return in;
}

} // namespace

// The service item has to stay enabled although online is false. The next test expects the same
// item greyed when offline, so aoModuleMode is what makes the difference.
TEST(MenuRules, TheAnalogueOutputModuleAloneEnablesOnlyItsServiceItem) {
    MenuInputs in = online(255);
    in.aoModuleMode = true;
    in.online = false;
    const MenuStates m = ComputeMenuStates(in);
    EXPECT_TRUE(m.onlyServiceAnalogueOutputs);
    EXPECT_TRUE(m.serviceSettings.enabled);
}

TEST(MenuRules, OfflineGreysTheDeviceItemsButNotTheFlashCard) {
    MenuInputs in = online(230);
    in.online = false;
    const MenuStates m = ComputeMenuStates(in);
    // The loop takes addresses of members of m, so m must outlive it.
    for (const ItemState* item : {&m.mainSettings, &m.results, &m.analogOutputs, &m.serviceSettings,
                                  &m.relays, &m.displays, &m.operatingCycle, &m.calibration})
        EXPECT_FALSE(item->enabled);
    EXPECT_TRUE(m.flashCard.enabled);
    EXPECT_FALSE(m.toolSettings);
    EXPECT_FALSE(m.toolRelay);
    EXPECT_TRUE(m.toolFlashCard);
}

TEST(MenuRules, MiniAnalyserTypesAndTheFluvanEdition) {
    // The booleans are expected visibility, in the order of the checks below. Type 230 appears
    // twice to isolate the edition: under "fluvan" its relays, flash card, displays and
    // calibration disappear. Types 144 and 152 differ only in the displays item.
    struct Case {
        std::uint8_t type;
        const char* edition;
        bool relays, flashCard, displays, sensorStatus, calibration;
    } cases[] = {
        {230, "velor", true, true, true, false, true},      {28, "velor", true, true, true, true, false},
        {29, "velor", true, true, true, true, false},       {30, "velor", false, false, false, true, false},
        {230, "fluvan", false, false, false, false, false}, {144, "velor", false, false, false, false, false},
        {152, "velor", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        MenuInputs in = online(c.type);
        in.edition = QString::fromLatin1(c.edition);
        const MenuStates m = ComputeMenuStates(in);
        // Names the row in a failure message, since the rows share the same check lines.
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " " << c.edition);
        EXPECT_EQ(m.relays.visible, c.relays);
        EXPECT_EQ(m.flashCard.visible, c.flashCard);
        EXPECT_EQ(m.displays.visible, c.displays);
        EXPECT_EQ(m.sensorStatus.visible, c.sensorStatus);
        EXPECT_EQ(m.calibration.visible, c.calibration);
        // The toolbar buttons have no columns of their own: they must follow the visibility of the
        // matching menu items.
        EXPECT_EQ(m.toolRelay, c.relays);
        EXPECT_EQ(m.toolDisplay, c.displays);
    }
}

// Either condition is enough to show the operating cycle: work mode 1, or version 8.9.0. Version
// 8.8.0 with mode 165 meets neither and hides it.
TEST(MenuRules, WorkModesOnOldMiniAnalysers) {
    MenuInputs in = online(27);
    in.mainUnitVersion = QStringLiteral("8.8.0");
    EXPECT_FALSE(ComputeMenuStates(in).operatingCycle.visible);
    in.cpuWorkMode = 1;
    EXPECT_TRUE(ComputeMenuStates(in).operatingCycle.visible);
    in.cpuWorkMode = 165;
    in.mainUnitVersion = QStringLiteral("8.9.0");
    EXPECT_TRUE(ComputeMenuStates(in).operatingCycle.visible);
}

TEST(MenuRules, ServiceModeShowsTheModuleItems) {
    MenuInputs in = online(230);
    MenuStates m = ComputeMenuStates(in);
    EXPECT_FALSE(m.serviceMenus);
    EXPECT_FALSE(m.certificate.visible);
    in.serviceMode = true;
    // The states are a snapshot of the inputs, so they are computed again after the change.
    m = ComputeMenuStates(in);
    EXPECT_TRUE(m.serviceMenus);
    EXPECT_TRUE(m.certificate.visible);
    // The moduleName callback receives the position number, so "module 1" in a caption shows that
    // slot 1 was asked for. The leading spaces of the slot captions are part of the expected text.
    EXPECT_EQ(m.serviceItems[0].caption, QStringLiteral("CPU: module 0"));
    EXPECT_EQ(m.serviceItems[1].caption, QStringLiteral("   Slot 1: module 1"));
    EXPECT_EQ(m.flashItems[3].caption, QStringLiteral("FlashEE: module 3"));
    EXPECT_TRUE(m.serviceItems[1].enabled);
    EXPECT_FALSE(m.serviceItems[2].enabled) << "an empty slot";
    EXPECT_FALSE(m.vocSensor.enabled);
    // Calibration: the CPU always, slots only with IR or electrochemical modules.
    EXPECT_TRUE(m.calibrationItems[0].enabled);
    // Slot 1 holds IR type 19 and slot 3 electrochemical type 33, while slot 2 is empty.
    EXPECT_TRUE(m.calibrationItems[1].enabled);
    EXPECT_FALSE(m.calibrationItems[2].enabled);
    EXPECT_TRUE(m.calibrationItems[3].enabled);
    // Slot 4 was empty; putting type 43 there is the only change, and it alone enables the VOC
    // item.
    in.positionTypes[4] = 43;
    EXPECT_TRUE(ComputeMenuStates(in).vocSensor.enabled);
}

TEST(MenuRules, DisplayRecorderCaptionAndRs485Box) {
    MenuInputs in = online(230);
    in.dkmDisplay = true;
    in.rs485Mode = true;
    const MenuStates m = ComputeMenuStates(in);
    EXPECT_EQ(m.displaysCaption, QStringLiteral("DisplayDKM"));
    EXPECT_TRUE(m.rs485Box);
}
