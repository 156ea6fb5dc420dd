// Which settings pages a device offers, and the tree they make.
#include "settings/SettingsPages.h"
#include "common/QtPrinters.h"
#include "core/AppState.h"

#include <gtest/gtest.h>

namespace {

using namespace modSettings;

// Page numbers of the tree in its order, a category's pages after it.
QList<int> treePages(int type, const char* firmware, bool service, bool seTarget = false) {
    // Runs the two steps in the order they depend on each other: decide which pages the device
    // offers, then build the tree from them. Tabs are turned into page numbers, so the lists below
    // compare both the selection and the order.
    const MainUnit unit{std::uint8_t(type), QString::fromLatin1(firmware)};
    QList<int> pages;
    for (const TreeNode& node : SettingsTreeNodes(DecideAvailablePages(unit, service, seTarget), unit))
        pages << PageNumberOfTab(node.tab);
    return pages;
}

TEST(SettingsPages, EachDeviceOffersItsPages) {
    // The rows pair up around the points where the choice changes. Page 23 appears on the CPU
    // between 14.2.2 and 14.2.3 and disappears on type 27 between 8.8.0 and 8.9.0. Service mode
    // adds 90 and 91 for types 240 and 26, but not for the single-sensor CPUs 144 and 152, while
    // the last flag adds page 21 to type 152.
    struct Case {
        const char* what;
        int type;
        const char* firmware;
        bool service;
        bool seTarget;
        QList<int> pages;
    } cases[] = {
        {"generation II CPU, user",
         240,
         "10.3.5",
         false,
         false,
         {10, 11, 12, 13, 14, 20, 21, 22, 25, 26, 27, 28, 29}},
        {"generation II CPU, service",
         240,
         "14.2.2",
         true,
         false,
         {10, 11, 12, 13, 14, 20, 21, 22, 25, 26, 27, 28, 29, 90, 91}},
        {"generation III CPU from 14.2.3: page 23 holds the blow-back time",
         230,
         "14.2.3",
         false,
         false,
         {10, 11, 12, 13, 14, 20, 21, 22, 23, 25, 26, 27, 28, 29}},
        {"single-sensor CPU 144", 144, "1.0.0", true, false, {20, 21, 25, 27}},
        {"single-sensor CPU 152 without the target page", 152, "1.0.0", true, false, {20, 22, 25, 26, 27}},
        {"single-sensor CPU 152 with the target page", 152, "1.0.0", false, true, {20, 21, 22, 25, 26, 27}},
        {"mini analyser, old firmware: work-mode list",
         27,
         "8.8.0",
         false,
         false,
         {10, 11, 12, 13, 14, 20, 22, 23, 25, 26, 27, 28, 29}},
        {"mini analyser, new firmware",
         27,
         "8.9.0",
         false,
         false,
         {10, 11, 12, 13, 14, 20, 22, 25, 26, 27, 28, 29}},
        {"type 28, old firmware",
         28,
         "8.8.0",
         false,
         false,
         {10, 11, 12, 13, 14, 20, 22, 23, 24, 25, 26, 27, 28, 29}},
        {"type 30, new firmware: blow-back time only",
         30,
         "9.0.0",
         false,
         false,
         {10, 11, 12, 13, 14, 20, 22, 23, 24, 25, 26, 27, 28, 29}},
        {"type 25: no fuel, no factors, nothing on page 23",
         25,
         "8.8.0",
         false,
         false,
         {10, 11, 12, 20, 22, 25, 26, 27, 28, 29}},
        {"type 26 in service mode",
         26,
         "8.8.0",
         true,
         false,
         {10, 11, 12, 20, 22, 25, 26, 27, 28, 29, 90, 91}},
    };
    // A mismatch is reported with the row's description and the loop goes on, so one run shows
    // every device that differs.
    for (const Case& c : cases)
        EXPECT_EQ(treePages(c.type, c.firmware, c.service, c.seTarget), c.pages) << c.what;
}

TEST(SettingsPages, NodesHangUnderTheirCategoryAndNameThemselvesFromTheDictionary) {
    // The dictionary is shared by the whole process. Starting empty guarantees that only the three
    // texts inserted here can be found.
    resetAppState();
    appState().TextDictionary.insert(QStringLiteral("TxtMSP_15"), QStringLiteral("Analyser"));
    appState().TextDictionary.insert(QStringLiteral("TxtMSP_7"), QStringLiteral("Work mode"));
    // Two texts exist for the same page: the CPU takes the one ending in 7a, the type 28 device
    // below the one ending in 7.
    appState().TextDictionary.insert(QStringLiteral("TxtMSP_7a"), QStringLiteral("Blow-back"));
    const MainUnit cpu{230, QStringLiteral("14.2.3")};
    const QList<TreeNode> nodes = SettingsTreeNodes(DecideAvailablePages(cpu, false, false), cpu);
    for (const TreeNode& node : nodes) {
        const int page = PageNumberOfTab(node.tab);
        // Only pages divisible by ten are categories, and only they have no parent. For the others
        // the integer division gives the parent's number: 23 / 10 * 10 = 20.
        EXPECT_EQ(node.parentTab < 0, page % 10 == 0) << page;
        if (node.parentTab >= 0) {
            EXPECT_EQ(PageNumberOfTab(node.parentTab), page / 10 * 10) << page;
        }
        // A missing text shows the page number.
        const QString expected = node.tab == TabAnalyser   ? QStringLiteral("Analyser")
                                 : node.tab == TabWorkMode ? QStringLiteral("Blow-back")
                                                           : QString::number(page);
        EXPECT_EQ(node.text, expected);
    }
    // Uses the same dictionary with a different device, so a different caption can only come from
    // the type and firmware.
    const MainUnit mini{28, QStringLiteral("8.8.0")};
    for (const TreeNode& node : SettingsTreeNodes(DecideAvailablePages(mini, false, false), mini)) {
        // Passes silently if the page is absent; the type 28 row of the previous test is what
        // establishes that page 23 is offered.
        if (node.tab == TabWorkMode) {
            EXPECT_EQ(node.text, QStringLiteral("Work mode"));
        }
    }
    // Leaves no inserted texts behind for tests that run later in the same process.
    resetAppState();
}

} // namespace
