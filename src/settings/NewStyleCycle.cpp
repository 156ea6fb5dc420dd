/*
 * Decides from module type and CPU firmware whether the new-style cycle exists; the first test
 * that holds settles it.
 */
#include "settings/NewStyleCycle.h"

#include "core/Encodings.h"
#include "core/ModuleKinds.h"

namespace modSettings {

bool HasNewStyleCycle(std::uint8_t moduleType, const QString& cpuFirmware) {
    if (modulekind::isSingleSensorCpu(moduleType))
        return true;
    if (modMain::VersionAtLeast(cpuFirmware, QStringLiteral("13.0.0")))
        return true;
    // Matters only below 13.0.0, which has returned already.
    return modulekind::isMiniAnalyserSensor(moduleType) &&
           modMain::VersionAtLeast(cpuFirmware, QStringLiteral("8.9.0"));
}

} // namespace modSettings
