#include "app/StatusBarContent.h"

#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "link/Commands.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"

namespace {

// The module the status bar names: (Rs485Address, Slot) of the module table.
struct Target {
    std::uint8_t device;
    std::uint8_t slot;
    std::uint8_t type() const { return linkState().ModuleTable[device][slot][0]; }
    QString name() const {
        const auto& entry = linkState().ModuleTable[device][slot];
        return modMain::GetModuleName(entry[0], entry[1], device, slot, true);
    }
};

Target currentTarget() {
    const LinkState& s = linkState();
    return {std::uint8_t(s.Rs485Address & 15), std::uint8_t(s.Slot <= 4 ? s.Slot : 0)};
}

} // namespace

StatusBarContent ReadStatusBarContent(bool directModule) {
    LinkState& s = linkState();
    const Target target = currentTarget();
    StatusBarContent c;
    const QString ready = modMain::DictText(QStringLiteral("TxtMDIG_043"));
    if (s.LinkType == 0 && !modMain::AnalyserSilent()) {
        QString rs485Text;
        if (s.Rs485Mode) {
            modRozkazy::ReadCell(5);
            rs485Text = QStringLiteral(" - RS485 #%1 (%2)").arg(s.Rs485Address).arg(s.CellBytes[4]);
        }
        QString blockText;
        if (s.ModuleType == 152) {
            modRozkazy::ReadCell(62);
            // The block number comes from the analyser; numbers outside the catalogue name none.
            const int block = BlockCatalogueTable::isEntry(s.CellBytes[1]) ? s.CellBytes[1] : NoBlock;
            blockText = blockState().BlockTable[block].ShortName + QStringLiteral(", ");
        }
        c.online = true;
        c.status = ready;
        c.port = QStringLiteral("COM: %1 @%2").arg(s.ComPort, s.ComSettings);
        if (directModule) {
            c.device = QStringLiteral("Directly module");
            c.serial = QStringLiteral("sn: ---");
        } else {
            c.device = target.name() + rs485Text + blockText;
            c.serial = modMain::ReadSerialNumber();
            if (target.type() == 241) {
                const QString& version = s.ModuleVersionText[target.device][target.slot];
                if (modMain::VersionAtLeast(version, QStringLiteral("9.9.9")))
                    c.fatalKey = QStringLiteral("TxtMDIG_115");
                else if (!modMain::VersionAtLeast(version, QStringLiteral("9.0.0")))
                    c.fatalKey = QStringLiteral("TxtMDIG_116");
            }
        }
    } else if (s.LinkType == 1 && s.TcpMode && !s.TcpLinkLost) {
        c.online = true;
        c.status = ready;
        c.port = QStringLiteral("TCP: ") + s.TcpHost;
        c.device = target.name();
        c.serial = s.TcpSerial;
    } else {
        c.status = modMain::DictText(QStringLiteral("TxtMDIG_049"));
        c.port = QStringLiteral("COM: %1  @ %2").arg(s.ComPort, s.ComSettings);
        c.device = QStringLiteral("---");
        c.serial = QStringLiteral("---");
    }
    // Not without a module: its unanswered reads would mark the analogue-output module offline.
    // Nor for a main unit the program refuses to serve: the program ends without another frame.
    // Types 144 and 152 keep their analogue-output mode in byte 0 of cell 79.
    if (c.fatalKey.isEmpty() && s.ModuleType != 0 && !modulekind::isSingleSensorCpu(s.ModuleType) &&
        s.ModuleType != 255 && !s.AoModuleMode)
        modFactory::CopyChannelGasType();
    return c;
}
