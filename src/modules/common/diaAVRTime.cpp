/*
 * Shows one row of averaging time and rounder for each channel the contract names, and writes the
 * chosen values to the module. The contract, picked by opener and module type, sets the rows, the
 * list lengths, whether rounders exist and which opener fields get the result. fillRows loads the
 * lists from ModuleState. Saving checks all rows, writes them one by one while putting each
 * read-back into ModuleState, sends the store command and copies the times from ModuleState to the
 * opener. Widgets and state are indexed by channel, so a row's channel must lie within 0 to 9.
 */
#include "modules/common/diaAVRTime.h"

#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

using modulewindow::ElementName;
using modulewindow::Named;
namespace dev = channelblock::device;

// The order is that of the entries in Combo2: rounderIndex turns a value into its position here
// and writeRows turns the position back into the value. A change to this list needs the same
// change in rounderIndex.
constexpr std::array<std::uint8_t, 3> rounderValues{1, 5, 10};

// The rounder's entry: 5 and 10 their own, any other value read "1", an unread one none.
int rounderIndex(std::optional<std::uint8_t> rounder) {
    // The value 7, for example, shows as "1", and saving the row then writes 1. The -1 for an
    // unread rounder makes onSave refuse the row until the user picks an entry.
    if (!rounder)
        return -1;
    return *rounder == 5 ? 1 : *rounder == 10 ? 2 : 0;
}

bool writeAveragingByte(dev::AveragingByte which, std::uint8_t value, int channel,
                        ModuleState::PerChannel<std::uint8_t>& kept) {
    // The read-back is kept even when it differs from the value asked for, so ModuleState follows
    // the module and not the request.
    const auto readBack = dev::writeAveraging(channel, which, value);
    kept[std::size_t(channel)] = readBack;
    return readBack == value;
}

} // namespace

// The contract is settled in the initializer list, from the caller's form name and the module
// type, and stays fixed while the dialog lives. fillRows relies on it and on the widgets created
// below.
diaAVRTime::diaAVRTime(QWidget* parent)
    : ModuleDialog(QStringLiteral("diaAVRTime"), parent),
      contract_(avrtime::ContractFor(dialogOpener().CallerFormName, linkState().ModuleType)) {
    setWindowTitle(QStringLiteral("Module internal averaging times"));
    Frame1 = Named<QGroupBox>(QStringLiteral("Frame1"), this);
    Frame1->setTitle(QStringLiteral("Averaging times"));
    frmRounder = Named<QGroupBox>(QStringLiteral("frmRounder"), this);
    frmRounder->setTitle(QStringLiteral("Rounder"));
    auto* times = new QGridLayout(Frame1);
    auto* rounders = new QVBoxLayout(frmRounder);
    // All ten rows are created whatever the contract says, which lets the later code index the
    // arrays by channel without null checks; fillRows decides which of them are seen.
    for (int r = 0; r < RowCount; ++r) {
        Label1[std::size_t(r)] = Named<QLabel>(ElementName("Label1", r), Frame1);
        Label1[std::size_t(r)]->setText(QStringLiteral("AVRTime %1").arg(r));
        Combo1[std::size_t(r)] = Named<QComboBox>(ElementName("Combo1", r), Frame1);
        Combo2[std::size_t(r)] = Named<QComboBox>(ElementName("Combo2", r), frmRounder);
        times->addWidget(Label1[std::size_t(r)], r, 0);
        times->addWidget(Combo1[std::size_t(r)], r, 1);
        rounders->addWidget(Combo2[std::size_t(r)]);
    }
    rounders->addStretch();
    OKButton = Named<QPushButton>(QStringLiteral("OKButton"), this);
    OKButton->setText(QStringLiteral("Save"));
    CancelButton = Named<QPushButton>(QStringLiteral("CancelButton"), this);
    CancelButton->setText(QStringLiteral("Close"));
    auto* columns = new QHBoxLayout;
    columns->addWidget(Frame1);
    columns->addWidget(frmRounder);
    modulewindow::LayOutDialog(*this, columns, OKButton, CancelButton);

    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("TxtAVR_001")}},
                                        {"Frame1", {Key("TxtAVR_002")}},
                                        {"OKButton", {Key("Txt_Save")}},
                                        {"CancelButton", {Key("Txt_Close")}}});
    fillRows();
    modulewindow::ConnectCommandButton(OKButton, [this] { onSave(); });
}

// Meant to run once, from the constructor: the entries are appended without clearing, so a second
// call would double each list.
void diaAVRTime::fillRows() {
    const QWidget* opener = modulewindow::CallerWindow();
    const ModuleState& m = moduleState();
    frmRounder->setEnabled(contract_.rounders);
    // Everything is hidden first, and only the rows named in the contract are shown again.
    for (int r = 0; r < RowCount; ++r)
        for (QWidget* w : std::initializer_list<QWidget*>{Label1[std::size_t(r)], Combo1[std::size_t(r)],
                                                          Combo2[std::size_t(r)]})
            w->setVisible(false);
    const QString rowCaption = modulewindow::Text("TxtCpu_024");
    for (const avrtime::Row& row : contract_.rows) {
        const auto r = std::size_t(row.channel);
        for (QWidget* w : std::initializer_list<QWidget*>{Label1[r], Combo1[r], Combo2[r]})
            w->setVisible(true);
        // The opener's own label wins, with the gas in brackets when the row names a gas field.
        // Otherwise the general caption and the channel number are used, and with no such caption
        // the "AVRTime" text from the constructor stays.
        if (!row.openerLabel.isEmpty()) {
            QString caption = modulewindow::ControlText(opener, row.openerLabel);
            if (!row.openerGas.isEmpty())
                caption += QStringLiteral(" (") + modulewindow::ControlText(opener, row.openerGas) + u')';
            Label1[r]->setText(caption);
        } else if (!rowCaption.isEmpty()) {
            Label1[r]->setText(rowCaption + u' ' + QString::number(row.channel));
        }
        for (int s = 1; s <= row.listLength; ++s)
            Combo1[r]->addItem(QString::number(s));
        // A time the list does not hold, 0 or one that was not read, selects nothing.
        const auto time = m.AvrTimes[r];
        // The list starts at 1, so time 5 sits at index 4. With a list length of 10, a stored 12
        // selects nothing, and onSave then asks for a choice.
        Combo1[r]->setCurrentIndex(time && *time >= 1 && *time <= row.listLength ? *time - 1 : -1);
        Combo2[r]->setEnabled(contract_.rounders);
        // Without rounders Combo2 stays empty and disabled, which is why onSave and writeRows look
        // at it only when the contract has them.
        if (contract_.rounders) {
            for (std::uint8_t value : rounderValues)
                Combo2[r]->addItem(QString::number(value));
            Combo2[r]->setCurrentIndex(rounderIndex(m.AvrRounders[r]));
        }
    }
}

// Static and independent of the widgets: it works on the module and the shared ModuleState alone,
// and sends no store command.
bool diaAVRTime::ZapiszAVRTimeDoEEPROM(std::uint8_t value, int channel) {
    return writeAveragingByte(dev::AveragingByte::Time, value, channel, moduleState().AvrTimes);
}

bool diaAVRTime::ZapiszAVRRounderDoEEPROM(std::uint8_t value, int channel) {
    return writeAveragingByte(dev::AveragingByte::Rounder, value, channel, moduleState().AvrRounders);
}

void diaAVRTime::onSave() {
    // Every row needs its time, and its rounder where it has one, before anything is written.
    for (const avrtime::Row& row : contract_.rows) {
        const auto r = std::size_t(row.channel);
        // An index of -1 means that nothing is selected. The first such row is reported with its
        // channel number and ends the save with the module untouched.
        if (Combo1[r]->currentIndex() < 0 || (contract_.rounders && Combo2[r]->currentIndex() < 0)) {
            prompter().error(modulewindow::Text("TxtMsg_005") + u' ' + QString::number(row.channel),
                             modulewindow::Text("TxtMsg_004"));
            return;
        }
    }
    {
        setSaving(true);
        // One store command after every row, and none after a row the module did not keep.
        const bool saved = writeRows() && modulecells::store();
        setSaving(false);
        // Rows written before the failure keep their new bytes in the module and in ModuleState.
        // The dialog stays open and the opener's fields are not updated, so another Save writes
        // all rows again.
        if (!saved) {
            prompter().error(windowTitle(), sequences::UnansweredText(modulewindow::Text("TxtMsg_006")));
            return;
        }
    }
    handBack();
    accept();
}

// Goes through the rows in contract order, the time before the rounder, and stops at the first
// value that does not come back. It depends on the check in onSave: an unselected time would be
// written as 0, and an unselected rounder would index outside rounderValues.
bool diaAVRTime::writeRows() {
    for (const avrtime::Row& row : contract_.rows) {
        const auto r = std::size_t(row.channel);
        // The index is one less than the time, so the first entry writes 1.
        if (!ZapiszAVRTimeDoEEPROM(std::uint8_t(Combo1[r]->currentIndex() + 1), row.channel))
            return false;
        if (contract_.rounders &&
            !ZapiszAVRRounderDoEEPROM(rounderValues[std::size_t(Combo2[r]->currentIndex())], row.channel))
            return false;
    }
    return true;
}

// Runs only after a successful save, when ModuleState holds the times read back from the module.
void diaAVRTime::handBack() {
    QWidget* opener = modulewindow::CallerWindow();
    for (const avrtime::Row& row : contract_.rows) {
        // A row without a target field in the opener has nothing to hand back.
        if (row.writeBack.isEmpty())
            continue;
        // The channel shown can differ from the one the row edits, so its time may never have been
        // read and then appears as "---".
        const auto time = moduleState().AvrTimes[std::size_t(row.writeBackChannel)];
        modulewindow::SetControlText(opener, row.writeBack,
                                     time ? QString::number(*time) : QStringLiteral("---"));
    }
}
