/*
 * Converts the live results settings between the texts of the settings file and typed values.
 * Reading never fails: text that cannot be used falls back to a value chosen per key. Blocks are
 * also checked against the catalogue in blockState, so its Active flags should be up to date
 * before ReadResultSettings runs. Reading and saving share blockKey and markKey, which keeps their
 * key names the same.
 */
#include "data/results/ResultSettings.h"

#include "blocks/BlockState.h"
#include "core/SettingsFile.h"

#include <algorithm>
#include <limits>

namespace results {

namespace {

const QString Section = QStringLiteral("Results");
const QString MainSettings = QStringLiteral("MainSettings");

QString blockKey(int channel) {
    return QStringLiteral("cmbResults_") + QString::number(channel);
}

QString markKey(int channel) {
    return QStringLiteral("chkSave_") + QString::number(channel);
}

// Blanks around the number are accepted; empty text, a fraction such as "2.5" or a number too
// large for 64 bits gives nullopt, which lets each caller choose its own fallback.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// isEntry comes first because it guards the index into the table.
std::uint8_t activeBlock(std::uint8_t block) {
    const BlockCatalogueTable& table = blockState().BlockTable;
    return BlockCatalogueTable::isEntry(block) && table[block].Active ? block : std::uint8_t(NoBlock);
}

} // namespace

// The range is tested on the 64-bit value, before the cast: 256 would otherwise wrap round to
// block 0.
std::uint8_t BlockSetting(const QString& text) {
    const auto value = wholeNumber(text);
    return value && *value >= 0 && *value <= 255 ? std::uint8_t(*value) : std::uint8_t(NoBlock);
}

ResultSettings ReadResultSettings(const QString& defaultPath) {
    ResultSettings s;
    for (int n = 0; n < Channels; ++n) {
        s.blocks[n] =
            activeBlock(BlockSetting(modMain::ReadIniValue(Section, blockKey(n), QStringLiteral("255"))));
        const auto mark = wholeNumber(modMain::ReadIniValue(Section, markKey(n), QStringLiteral("0")));
        s.recordFlags[n] = mark && *mark != 0 ? 1 : 0;
    }
    const auto period =
        wholeNumber(modMain::ReadIniValue(Section, QStringLiteral("ReadOuts"), QStringLiteral("0")));
    // Compared as a 64-bit number before it is narrowed, so a huge value cannot turn into a valid
    // index.
    s.periodIndex = period && *period >= 0 && *period < qint64(Periods.size()) ? int(*period) : 0;
    s.filePath = modMain::ReadIniValue(Section, QStringLiteral("SaveFile"), defaultPath);
    return s;
}

bool SaveResultSettings(const ResultSettings& s) {
    QList<IniKeyValue> values;
    for (int n = 0; n < Channels; ++n) {
        values.append({blockKey(n), QString::number(s.blocks[n])});
        values.append({markKey(n), QString::number(s.recordFlags[n])});
    }
    values.append({QStringLiteral("ReadOuts"), QString::number(s.periodIndex)});
    values.append({QStringLiteral("SaveFile"), s.filePath});
    return modMain::SaveIniValues(Section, values);
}

ResultFileRules ReadResultFileRules() {
    ResultFileRules rules;
    // A missing key counts as "1" and turns headers on; text that is not a number yields nullopt,
    // which is not equal to 1, and turns them off.
    rules.headerOn = wholeNumber(modMain::ReadIniValue(MainSettings, QStringLiteral("ResultHead"),
                                                       QStringLiteral("1"))) == 1;
    const QString size =
        modMain::ReadIniValue(MainSettings, QStringLiteral("ResultSize"), QStringLiteral("0"));
    // Accepts the word "True" in any case as well as a non-zero number.
    const bool rotate =
        wholeNumber(size).value_or(0) != 0 || size.trimmed().compare(u"True", Qt::CaseInsensitive) == 0;
    if (rotate) {
        const auto megabytes = wholeNumber(
            modMain::ReadIniValue(MainSettings, QStringLiteral("ResultSizeMB"), QStringLiteral("5")));
        // Sizes that do not fit a file length are clamped rather than wrapped round.
        constexpr qint64 MiB = 1024 * 1024;
        constexpr qint64 largest = std::numeric_limits<qint64>::max() / MiB;
        // The default of 5 gives 5 * 1048576 = 5242880 bytes. Clamping comes before the
        // multiplication, which could overflow after it.
        rules.sizeLimit = std::clamp(megabytes.value_or(5), -largest, largest) * MiB;
    }
    return rules;
}

} // namespace results
