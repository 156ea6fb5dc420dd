/*
 * Works out which editor pages a device offers and arranges them as a tree. DecideAvailablePages
 * starts with every page and lets the rules remove or restore some, so a later rule overrides an
 * earlier one. SettingsTreeNodes then takes that set, orders it by page number and links pages to
 * categories.
 */
#include "settings/SettingsPages.h"

#include "core/AppState.h"
#include "core/ModuleKinds.h"

#include <map>

namespace modSettings {

namespace {

// Indexed by tab, so the order must match PageTab: tab 7 is page 23, tab 15 is page 20.
constexpr std::array<int, PageTabCount> pageNumbers = {10, 11, 12, 13, 14, 21, 22, 23, 24,
                                                       25, 26, 27, 90, 91, 28, 20, 29};

bool isCpuWithSlots(const MainUnit& unit) {
    return modulekind::isCpuWithSlots(unit.type());
}

} // namespace

int PageNumberOfTab(int tab) {
    return pageNumbers.at(std::size_t(tab));
}

bool WorkModeListShown(const MainUnit& unit) {
    return unit.miniWorkModeWritten();
}

bool BlowBackTimeShown(const MainUnit& unit) {
    if (modulekind::isStandAloneIrThreeChannel(unit.type()))
        return false;
    // Devices other than CPUs with slots pass at any firmware.
    return !isCpuWithSlots(unit) || unit.atLeast("14.2.3");
}

PageSet DecideAvailablePages(const MainUnit& unit, bool serviceMode, bool seTargetPage) {
    PageSet available;
    available.fill(true);
    const auto drop = [&available](std::initializer_list<int> tabs) {
        for (int tab : tabs)
            available[std::size_t(tab)] = false;
    };
    if (!serviceMode)
        drop({TabService, TabGasRoute});
    const std::uint8_t type = unit.type();
    if (modulekind::isCpuWithoutSlots(type)) {
        drop({TabCombustion, TabCo2, TabNoInNox, TabFuel, TabFactors, TabPump, TabWorkMode, TabSensor,
              TabDisplays, TabService, TabGasRoute, TabAuxChannel, TabRs485});
        // Restores pages the list above has just dropped, so it has to come after it.
        if (type == 152) {
            available[TabPump] = true;
            available[TabDisplays] = true;
            available[TabTarget] = seTargetPage;
        }
    }
    if (isCpuWithSlots(unit)) {
        drop({TabWorkMode, TabSensor});
        // From this firmware the page returns for the blow-back time, matching BlowBackTimeShown.
        if (unit.atLeast("14.2.3"))
            available[TabWorkMode] = true;
    }
    if (modulekind::isStandAloneIrThreeChannel(type)) {
        drop({TabTarget, TabSensor});
        if (unit.atLeast("8.9.0"))
            drop({TabWorkMode});
    }
    if (modulekind::isVelirEOrHostrand(type))
        drop({TabTarget});
    // Types 25 and 26 keep IR calibration data where the others keep fuel and factors.
    if (!unit.hasFuelPages())
        drop({TabFuel, TabFactors});
    // A page with nothing on it is not offered.
    if (!WorkModeListShown(unit) && !BlowBackTimeShown(unit))
        drop({TabWorkMode});
    return available;
}

QList<TreeNode> SettingsTreeNodes(const PageSet& available, const MainUnit& unit) {
    // The map sorts by page number, which puts category 20 (tab 15) ahead of page 21 (tab 5).
    std::map<int, int> tabOfPage;
    for (int tab = 0; tab < PageTabCount; ++tab)
        if (available[std::size_t(tab)])
            tabOfPage[PageNumberOfTab(tab)] = tab;
    const bool blowBackOnly = isCpuWithSlots(unit) && unit.atLeast("14.2.3");
    QList<TreeNode> nodes;
    for (const auto& [page, tab] : tabOfPage) {
        const QString key = tab == TabWorkMode && blowBackOnly
                                ? QStringLiteral("TxtMSP_7a")
                                : QStringLiteral("TxtMSP_") + QString::number(tab);
        QString text = modMain::DictText(key);
        if (text.isEmpty())
            text = QString::number(page);
        // Page 23 looks up 23 / 10 * 10 = 20 and gets tab 15 as its parent; if page 20 is not
        // available, it becomes a top node with parent -1.
        const auto category = tabOfPage.find(page / 10 * 10);
        const int parent = page % 10 != 0 && category != tabOfPage.end() ? category->second : -1;
        nodes.append({tab, parent, text});
    }
    return nodes;
}

} // namespace modSettings
