#pragma once

#include "settings/MainUnit.h"

#include <QList>
#include <QString>

#include <array>

// The pages of the main settings editor. Each tab index holds one page; its page number makes
// the tree: whole tens are categories, the others pages of the category of their tens.
namespace modSettings {

constexpr int PageTabCount = 17;
using PageSet = std::array<bool, PageTabCount>;

// Page number of a tab index.
int PageNumberOfTab(int tab);

// Tabs of the pages named in the rules.
enum PageTab : int {
    TabCombustion = 0,  // 10
    TabCo2 = 1,         // 11
    TabNoInNox = 2,     // 12
    TabFuel = 3,        // 13
    TabFactors = 4,     // 14
    TabTarget = 5,      // 21
    TabPump = 6,        // 22
    TabWorkMode = 7,    // 23: work mode list and blow-back time
    TabSensor = 8,      // 24
    TabCard = 9,        // 25
    TabDisplays = 10,   // 26
    TabResults = 11,    // 27
    TabService = 12,    // 90
    TabGasRoute = 13,   // 91
    TabAuxChannel = 14, // 28
    TabAnalyser = 15,   // 20
    TabRs485 = 16,      // 29
};

// What page 23 holds on a device: the work-mode list where the save writes the work mode (27..30
// below 8.9.0), the blow-back time except on types 25..27 and on CPUs below 14.2.3.
bool WorkModeListShown(const MainUnit& unit);
bool BlowBackTimeShown(const MainUnit& unit);

// The pages a device offers. seTargetPage: bit 7 of cell 0 byte 3 (type 152's target page).
PageSet DecideAvailablePages(const MainUnit& unit, bool serviceMode, bool seTargetPage);

struct TreeNode {
    int tab;
    int parentTab; // -1 for a category
    QString text;
};

// The tree's nodes in order (each category before its pages, by page number). The text is the
// dictionary's "TxtMSP_" and the tab index ("TxtMSP_7a" for page 23 when it holds only the
// blow-back time of a CPU), or the page number when the dictionary has none.
QList<TreeNode> SettingsTreeNodes(const PageSet& available, const MainUnit& unit);

} // namespace modSettings
