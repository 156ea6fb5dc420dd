// Saving the certificate rows of the selected module into the main unit.
#include "data/memory/CertificateDevice.h"
#include "data/memory/frmCertificate.h"

#include "core/CoreState.h"
#include "core/Prompter.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

namespace {

// Cell 12 and index 3 give "komorka 12, bajt 3".
QString positionText(const certificate::BytePosition& p) {
    return QStringLiteral("komorka %1, bajt %2").arg(p.cell).arg(p.index);
}

} // namespace

// All or nothing: the first refused row ends the check with a message, and nothing has been sent
// by then. The values are in row order, which is also the order of the entries they are written
// to. The window has ShownRows rows, so a larger count is cut to that.
std::optional<std::vector<certificate::EntryValues>> frmCertificate::checkedRows(int count) {
    std::vector<certificate::EntryValues> values;
    // Taken once before the loop, so all rows carry the same day even if midnight passes. The
    // warranty boxes are not read.
    const int today = certificate::TodayDayNumber();
    for (int row = 0; row < count && row < ShownRows; ++row) {
        const QString name = lblSensChannel[row]->text();
        const QVariant type = cmbSensType[row]->currentData();
        // Catches both an empty choice (index -1) and a list item that carries no type value.
        if (cmbSensType[row]->currentIndex() < 0 || !type.isValid()) {
            messageBox(
                int(Prompter::Icon::Warning),
                QStringLiteral("Nie wybrano typu sensora w wierszu %1. Nic nie zostalo zapisane.").arg(name));
            return std::nullopt;
        }
        const QString serialText = txtSensSerialNo[row]->text();
        const std::optional<std::uint32_t> serial = certificate::SerialFromText(serialText);
        if (!serial) {
            messageBox(
                int(Prompter::Icon::Warning),
                QStringLiteral("Niepoprawny numer seryjny w wierszu %1: \"%2\" (dozwolone 0..%3 lub ---). "
                               "Nic nie zostalo zapisane.")
                    .arg(name, serialText)
                    .arg(certificate::MaxTypedSerial));
            return std::nullopt;
        }
        values.push_back({std::uint8_t(type.toInt()), today, *serial});
    }
    return values;
}

// With no shared bytes the answer is true and no question is asked. Otherwise the positions are
// listed, joined by "; ", so the user sees which bytes of the other module change.
bool frmCertificate::sharedBytesAccepted(int kind) {
    const std::vector<certificate::BytePosition> shared =
        certificate::SharedPositions(kind, selectedSlot_, certificate::SlotTypes());
    if (shared.empty())
        return true;
    QStringList where;
    for (const certificate::BytePosition& p : shared)
        where << positionText(p);
    const QString text =
        QStringLiteral("Zapis zmieni rowniez dane sensora innego modulu, zapisane w tym samym "
                       "bajcie (%1: trzeci bajt numeru seryjnego Tox2 jednostki glownej i typ "
                       "sensora O2 modulu wielosensorowego). Zapisac mimo to?")
            .arg(where.join(QStringLiteral("; ")));
    return prompter().askedYes(Prompter::Icon::Question, WindowTitle, text, Prompter::Buttons::YesNo);
}

// Checks everything before the first write: entries for the module kind, then the typed rows, then
// consent for shared bytes. Only then does it talk to the analyser.
void frmCertificate::SaveSensorDataToDevice() {
    const QPointer<frmCertificate> self(this);
    coreState().Busy = true;
    UpdateControls();
    // The rows are stored in the main unit whichever module is selected, so slot 0 is addressed
    // here. selectedSlot_ only picks the entries.
    linkState().Slot = 0;
    modMain::ComputeDeviceAddress();
    const int slot = selectedSlot_;
    const int kind = records_[std::size_t(slot)][0].Kind;
    const std::vector<certificate::EntryLayout> entries = certificate::EntriesOf(kind, slot);
    bool refresh = true;
    if (entries.empty()) {
        messageBox(int(Prompter::Icon::Warning),
                   QStringLiteral("Nierozpoznany typ modulu w slocie #%1").arg(slot));
    } else if (const auto values = checkedRows(int(entries.size())); values && sharedBytesAccepted(kind)) {
        // Yields the first write that got no answer. Bytes sent before it remain in the device, so
        // refresh stays true and the rows are loaded again to show what is really stored.
        const std::optional<certificate::UnansweredWrite> unanswered =
            certificate::WriteEntries(entries, *values);
        if (!self)
            return;
        if (unanswered)
            messageBox(
                int(Prompter::Icon::Error),
                sequences::UnansweredText(
                    QStringLiteral("Brak odpowiedzi urzadzenia przy zapisie sensora %1. %2 (%3). Zapis "
                                   "przerwany; wczesniejsze bajty zostaly zapisane.")
                        .arg(entries[std::size_t(unanswered->entry)].channel)
                        .arg(QString::fromLatin1(entries[std::size_t(unanswered->entry)].name),
                             positionText(unanswered->position))));
    } else {
        // Nothing was sent: the rows stay as typed, to be put right.
        refresh = false;
    }
    if (!self)
        return;
    // A reload would overwrite the typed rows, so after a refusal or a declined question only Busy
    // and the controls are put back.
    if (!refresh) {
        coreState().Busy = false;
        UpdateControls();
        return;
    }
    RefreshModules();
}
