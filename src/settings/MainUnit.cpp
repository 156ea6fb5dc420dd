/*
 * Answers questions about one device from its module type and firmware text, leaving type ranges
 * to modulekind and version comparison to VersionAtLeast.
 */
#include "settings/MainUnit.h"

#include "blocks/BlockCatalogue.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "link/LinkState.h"
#include "settings/NewStyleCycle.h"

namespace modSettings {

// The members are initialised in the order the class declares them: type_ and firmware_ must stay
// first, because isMiniAnalyser() and atLeast() already read them here.
MainUnit::MainUnit(std::uint8_t type, const QString& firmware)
    : type_(type), firmware_(firmware), newStyleCycle_(HasNewStyleCycle(type, firmware)),
      miniWorkModeWritten_(isMiniAnalyser() && !atLeast("8.9.0")), auxFirmware_(atLeast("10.3.5")) {}

MainUnit MainUnit::current() {
    return {modMain::ModuleTypeInCurrentDevice(0), modBlock::GetCpuFirmwareVersion()};
}

bool MainUnit::atLeast(const char* version) const {
    return modMain::VersionAtLeast(firmware_, QString::fromLatin1(version));
}

bool MainUnit::isStandAloneIr() const {
    return modulekind::isStandAloneIr(type_);
}

bool MainUnit::isMiniAnalyser() const {
    return modulekind::isMiniAnalyserSensor(type_);
}

bool MainUnit::hasFuelPages() const {
    return !modulekind::keepsIrDataInFuelCells(type_);
}

} // namespace modSettings
