/*
 * Moves the relay settings between the main unit's cells and a RelaySettings, polls the live
 * states and finds the picture for an output. A save sends row 1; a fresh read into another
 * RelaySettings then lets RelaySettingsNotKept compare the sent row 1 with the reread row 0. The
 * read flags tie the two together, since they tell a value that was really read from one left
 * over. PollRelayStatus puts its result into the shared OutputLinesState instead of returning it.
 */
#include "io/RelayDevice.h"

#include "core/ModuleKinds.h"
#include "core/SaveCheck.h"
#include "io/AnalogueOutputCells.h"
#include "io/WindowSupport.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "link/OutputLinesState.h"
#include "link/StatusAnswer.h"
#include "modules/base/ModuleCells.h"

#include <QFileInfo>

namespace relays {

namespace {

constexpr int ThresholdCells[RelayCount] = {6, 8, 10};
constexpr int SourceCells[RelayCount] = {7, 9, 11};
constexpr int TestCell = 15;

} // namespace

bool ReadRelaySettings(RelaySettings& st) {
    // Cleared before the first read, so that a return halfway leaves the cells not reached marked
    // as unread. RelaySettingsNotKept relies on this.
    st.ThresholdsRead.fill(false);
    st.SourceRead.fill(false);
    for (int i = 0; i < RelayCount; ++i) {
        const auto c = modulecells::read(ThresholdCells[i]);
        if (!c)
            return false;
        st.ThresholdsRead[std::size_t(i)] = true;
        for (int row = 0; row < 2; ++row) {
            // Words are stored low byte first: bytes 44 and 1 give 44 + 256 * 1 = 300, that is
            // 30.0 %. OFF is in bytes 0 and 1, ON in bytes 2 and 3.
            st.OffThreshold[std::size_t(row)][std::size_t(i)] = (*c)[0] + 256 * (*c)[1];
            st.OnThreshold[std::size_t(row)][std::size_t(i)] = (*c)[2] + 256 * (*c)[3];
        }
    }
    for (int i = 0; i < RelayCount; ++i) {
        const auto c = modulecells::read(SourceCells[i]);
        if (!c)
            return false;
        st.SourceRead[std::size_t(i)] = true;
        st.RelaySource[0][std::size_t(i)] = st.RelaySource[1][std::size_t(i)] = (*c)[0];
    }
    const LinkState& s = linkState();
    for (int half = 0; half < 2; ++half) {
        // An unanswered source block does not end the read: its four outputs get NoSource and the
        // loop goes on. The cell's data start at index 1 of CellBytes, hence j + 1.
        modRozkazy::ReadCell(96 + half);
        for (int j = 0; j < 4; ++j)
            st.OutputSource[std::size_t(4 * half + j)] =
                s.NoAnswer ? NoSource : s.CellBytes[std::size_t(j + 1)];
    }
    for (int half = 0; half < 2; ++half) {
        const auto c = modulecells::read(98 + half);
        if (!c)
            return false;
        // Only a code of 0 sets the flag; ThresholdLevel then counts the range from zero.
        for (int j = 0; j < 4; ++j)
            st.OutputRangeZero[std::size_t(4 * half + j)] = (*c)[std::size_t(j)] == 0;
    }
    return true;
}

bool SaveRelaySettings(const RelaySettings& st) {
    for (int i = 0; i < RelayCount; ++i) {
        const int off = st.OffThreshold[1][std::size_t(i)];
        const int on = st.OnThreshold[1][std::size_t(i)];
        // The reverse of the split in ReadRelaySettings: 300 goes out as 44 and 1. The shift and
        // mask keep 16 bits, so thresholds must lie in 0..65535.
        if (!modulecells::writeCell(ThresholdCells[i], {std::uint8_t(off & 0xFF), std::uint8_t(off >> 8),
                                                        std::uint8_t(on & 0xFF), std::uint8_t(on >> 8)}))
            return false;
    }
    for (int i = 0; i < RelayCount; ++i)
        if (!modulecells::writeByte(SourceCells[i], 0, st.RelaySource[1][std::size_t(i)]))
            return false;
    // Reached only when all six cells were answered; a save that stops earlier sends no store
    // command.
    return modulecells::store();
}

std::vector<RelaySettingRef> RelaySettingsNotKept(const RelaySettings& sent, const RelaySettings& reread) {
    using Part = RelaySettingRef::Part;
    std::vector<RelaySettingRef> notKept;
    const auto compare = [&notKept](int output, Part part, int asSent, bool read, int asRead) {
        // A cell that was not read is passed as nullopt, because the number in reread is then only
        // what the structure held before.
        if (!savecheck::Kept(asSent, read ? std::optional(asRead) : std::nullopt))
            notKept.push_back({output, part});
    };
    for (int i = 0; i < RelayCount; ++i) {
        const auto n = std::size_t(i);
        // One flag serves both thresholds of an output, as they share a cell.
        const bool thresholds = reread.ThresholdsRead[n];
        compare(i, Part::OffThreshold, sent.OffThreshold[1][n], thresholds, reread.OffThreshold[0][n]);
        compare(i, Part::OnThreshold, sent.OnThreshold[1][n], thresholds, reread.OnThreshold[0][n]);
        compare(i, Part::Source, sent.RelaySource[1][n], reread.SourceRead[n], reread.RelaySource[0][n]);
    }
    return notKept;
}

std::optional<FollowedRange> ReadFollowedOutputRange(int entry) {
    if (entry < 0 || entry >= aout::OutputCount)
        return std::nullopt;
    const auto c = modulecells::read(aout::XRangeCell(entry));
    if (!c)
        return std::nullopt;
    FollowedRange r;
    r.xMin = aout::ValueOfStoredWord((*c)[0], (*c)[1]);
    r.xMax = aout::ValueOfStoredWord((*c)[2], (*c)[3]);
    // A range of 0 to 5000 gives a step of 50. Equal ends give 0, which ThresholdValueText checks
    // for before it calculates.
    r.spanStep = (r.xMax - r.xMin) / 100.0;
    return r;
}

bool PollRelayStatus() {
    const std::optional<StatusAnswer> status = modMain::ReadStatusAnswer();
    // Leaves before the shared state is touched, so the last known relay and valve states stay in
    // place.
    if (!status)
        return false;
    OutputLinesState& o = outputLinesState();
    o.RelayStates = {status->relay1On(), status->relay2On(), status->pv3On()};
    o.ValveState = status->valveState();
    return true;
}

void StartOutputTest(int output, bool onNow) {
    // An output that is off gets 8 + 128 = 136, one that is on gets 8. The output number is also
    // the byte index within the cell.
    modRozkazy::WriteCellByte(TestCell, std::uint8_t(output), std::uint8_t(8 + (onNow ? 0 : 128)));
    modRozkazy::ReadCell(TestCell);
}

QString RelayPictureKind(std::uint8_t hardwareVariant, std::uint8_t moduleType) {
    QString kind = iowindow::PictureKindOfLayout(hardwareVariant, moduleType, QStringLiteral("orvix"));
    if (modulekind::isVelirE(moduleType))
        kind = QStringLiteral("velirE");
    // Comes last so that type 224 overrides both the layout's kind and the one set just above.
    if (moduleType == 224)
        kind = QStringLiteral("orvixIII");
    return kind;
}

QString RelayPicturePath(const QString& programFolder, int output, const QString& kind, bool on) {
    // Output 1 of kind "orvix" that is on gives "image/R1_orvix_on.jpg" under the program folder.
    const QString own = QStringLiteral("%1/image/R%2_%3_%4.jpg")
                            .arg(programFolder)
                            .arg(output)
                            .arg(kind, on ? QStringLiteral("on") : QStringLiteral("off"));
    if (QFileInfo::exists(own))
        return own;
    const QString none = programFolder + QStringLiteral("/image/NoRelays.jpg");
    return QFileInfo::exists(none) ? none : QString();
}

} // namespace relays
