#include "link/LinkFixture.h"

#include "SimDkmModule.h"
#include "SimStandAloneIr.h"
#include "blocks/BlockCatalogue.h"
#include "blocks/BlockState.h"
#include "blocks/frmBlock.h"
#include "common/EnglishTexts.h"
#include "core/AppState.h"
#include "core/Encodings.h"
#include "core/HookInstallations.h"
#include "link/Detection.h"
#include "link/DetectionHooks.h"

#include <QRadioButton>
#include <QRegularExpression>

#include <functional>
#include <ostream>
#include <set>

// The simulated analyser in every configuration a person can try, read by the program's own
// catalogue rebuild and shown in the block picker: no block carries a unit its kind cannot have.
namespace {

// The units a block's kind can be shown in: what a real analyser may give it.
QStringList unitsOfKind(int block, const QString& name) {
    if (block == 0 || block == 21 || block == 23)
        return {"%"}; // O2, stack loss, efficiency
    if ((block >= 1 && block <= 13) || (block >= 47 && block <= 50))
        return {"ppm", "%"};
    if (block == 14)
        return {"l/h"};
    if (block == 15 || block == 16 || block == 63)
        return {"hPa", "Pa", "mmH2O", "inH2O"};
    if ((block >= 17 && block <= 20) || block == 22)
        return {"°C", "°F"};
    if (block == 24 || block == 26)
        return {" "}; // Lambda and "---" have no unit
    if (block == 25)
        return {"m/s"};
    if ((block >= 27 && block <= 38) || (block >= 51 && block <= 62))
        return {"mg/m3", "g/m3"};
    // Blocks 39..46 are the analogue inputs, voltage unless the module names a current input.
    return name.startsWith("I_") ? QStringList{"mA", "A"} : QStringList{"V", "mV"};
}

struct Configuration {
    const char* name;
    std::function<void(sim::SimBus&)> load;
    // Main units whose block descriptors the program does not read: their inactive blocks keep
    // the catalogue's reset unit, which no analyser gives.
    bool activeBlocksOnly = false;
    // Blocks whose unit the program takes from its own table (descriptors without units).
    std::set<int> unitFromProgramTable = {};
    int analogueInputs = 0; // active U_ and I_ blocks
};

void PrintTo(const Configuration& c, std::ostream* out) {
    *out << c.name;
}

sim::DemoSlots slotKinds(sim::SlotKind a, sim::SlotKind b, sim::SlotKind c) {
    return {a, b, c};
}

const Configuration configurations[] = {
    {.name = "demo analyser", .load = [](sim::SimBus& bus) { bus.loadDemoAnalyser(); }},
    {.name = "--cpu-type 144",
     .load = [](sim::SimBus& bus) { bus.loadDemoAnalyser(144); },
     .activeBlocksOnly = true},
    {.name = "--cpu-type 152", .load = [](sim::SimBus& bus) { bus.loadDemoAnalyser(152); }},
    // Firmware below 10.3.4 keeps decimals alone; the "u" blocks and PressMedium then get the
    // program's default units, whatever the analyser.
    {.name = "--cpu-type 245",
     .load = [](sim::SimBus& bus) { bus.loadDemoAnalyser(245); },
     .unitFromProgramTable = {39, 40, 41, 42, 43, 44, 45, 46, 63}},
    {.name = "--cpu-type 245 --cpu2-old-version",
     .load =
         [](sim::SimBus& bus) {
             bus.loadDemoAnalyser(245, slotKinds(sim::SlotKind::Ir, sim::SlotKind::Elch, sim::SlotKind::IrCo),
                                  {.oldVersion = true});
         }},
    {.name = "--main-type 27",
     .load = [](sim::SimBus& bus) { sim::loadStandAloneIrAnalyser(bus, 27); },
     .activeBlocksOnly = true},
    {.name = "--main-type 28",
     .load = [](sim::SimBus& bus) { sim::loadStandAloneIrAnalyser(bus, 28); },
     .activeBlocksOnly = true},
    {.name = "--dkm",
     .load =
         [](sim::SimBus& bus) {
             bus.loadDemoAnalyser();
             bus.dkm().present = true;
             sim::loadDemoScreen(bus.dkm().own);
         }},
    {.name = "--slots multi,temp,ir-newer",
     .load =
         [](sim::SimBus& bus) {
             bus.loadDemoAnalyser(230, slotKinds(sim::SlotKind::MultiSensor, sim::SlotKind::Temperature,
                                                 sim::SlotKind::IrNewer));
         }},
    {.name = "--slots ir,ir-ch4,ir-co",
     .load =
         [](sim::SimBus& bus) {
             bus.loadDemoAnalyser(230,
                                  slotKinds(sim::SlotKind::Ir, sim::SlotKind::IrCh4, sim::SlotKind::IrCo));
         }},
    {.name = "--slots ain,none,none",
     .load =
         [](sim::SimBus& bus) {
             bus.loadDemoAnalyser(
                 230, slotKinds(sim::SlotKind::AnalogueInputs, sim::SlotKind::None, sim::SlotKind::None));
         },
     .analogueInputs = 8},
    // The user switches input 0 to current in the module's window: the CPU's block follows.
    {.name = "--slots elch,ain,multi, input 0 switched to current",
     .load =
         [](sim::SimBus& bus) {
             bus.loadDemoAnalyser(230, slotKinds(sim::SlotKind::Elch, sim::SlotKind::AnalogueInputs,
                                                 sim::SlotKind::MultiSensor));
             bus.module(2).setCell(256, {1, 1, 11, 2});
         },
     .analogueInputs = 8},
};

class SimulatedAnalyserUnits : public LinkFixture, public ::testing::WithParamInterface<Configuration> {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        resetAppState();
        resetBlockState();
        LoadEnglishTexts();
        coreState().WaitTickMs = 1;
        // As the main window does for the program.
        hooks.install(detectionHooks().rebuildBlockCatalogue, [] { modBlock::CheckBlockAvaliable(); });
        hooks.install(modMain::TensRuleProvider(), modBlock::TensRuleApplies);
    }
    void TearDown() override {
        hooks.removeAll();
        resetDetectionHooks();
        resetBlockState();
        resetAppState();
        LinkFixture::TearDown();
    }

    HookInstallations hooks;
};

// The picker's caption "name [resolution unit]" split into name and unit.
std::pair<QString, QString> nameAndUnit(const QString& caption) {
    static const QRegularExpression pattern(QStringLiteral("^(.*) \\[[0-9.,?]*(.*)\\]$"));
    const auto match = pattern.match(caption);
    return {match.captured(1), match.captured(2)};
}

TEST_P(SimulatedAnalyserUnits, EveryBlockShowsAUnitItsKindHas) {
    const Configuration& c = GetParam();
    c.load(bus);
    modMain::NawiazKontakt();
    ASSERT_FALSE(linkState().NoAnswer);

    frmBlock picker;
    int checked = 0;
    int inputs = 0;
    for (int block = 0; block < BlockCount; ++block) {
        const auto* option = picker.findChild<QRadioButton*>(QStringLiteral("test_%1").arg(block));
        ASSERT_NE(option, nullptr) << block;
        const bool active = blockState().BlockTable[block].Active;
        if ((c.activeBlocksOnly && !active) || c.unitFromProgramTable.count(block))
            continue;
        const auto [name, unit] = nameAndUnit(option->text());
        EXPECT_TRUE(unitsOfKind(block, name).contains(unit))
            << "block " << block << " shows \"" << option->text().toStdString() << "\"";
        ++checked;
        inputs += active && (name.startsWith("U_") || name.startsWith("I_"));
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(inputs, c.analogueInputs);
}

INSTANTIATE_TEST_SUITE_P(Configurations, SimulatedAnalyserUnits, ::testing::ValuesIn(configurations),
                         [](const ::testing::TestParamInfo<Configuration>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                          QStringLiteral("_"));
                             name.remove(QRegularExpression(QStringLiteral("^_|_$")));
                             return name.toStdString();
                         });

} // namespace
