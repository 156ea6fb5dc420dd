#include "settings/MainUnit.h"

#include "blocks/BlockCatalogue.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "link/LinkState.h"
#include "settings/NewStyleCycle.h"

namespace modSettings {

MainUnit MainUnit::current() {
    return {modMain::ModuleTypeInCurrentDevice(0), modBlock::GetCpuFirmwareVersion()};
}

bool MainUnit::atLeast(const char* version) const {
    return modMain::VersionAtLeast(firmware, QString::fromLatin1(version));
}

bool MainUnit::isStandAloneIr() const {
    return modulekind::isStandAloneIr(type);
}

bool MainUnit::isMiniAnalyser() const {
    return modulekind::isMiniAnalyserSensor(type);
}

bool MainUnit::hasFuelPages() const {
    return type != 25 && type != 26;
}

bool MainUnit::newStyleCycle() const {
    return HasNewStyleCycle(type, firmware);
}

bool MainUnit::miniWorkModeWritten() const {
    return isMiniAnalyser() && !atLeast("8.9.0");
}

} // namespace modSettings
