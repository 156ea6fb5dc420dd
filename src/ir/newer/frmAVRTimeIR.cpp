/*
 * Shows a modal dialog that reads each row's averaging time from the module and writes back the
 * rows the user changed. The constructor keeps the answers in read_, which onSave later uses to
 * tell changed rows from untouched and unread ones. AvrTimes in the module state follows each read
 * and write for the channels it has room for. Saving checks the rows, asks, writes and then stores
 * once; only after that does the opener get its texts and the dialog close.
 */
#include "ir/newer/frmAVRTimeIR.h"

#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using modulewindow::ElementName;
using modulewindow::Named;
using modulewindow::Text;

namespace {

// Channels lie 16 cells apart: channel 0 is cell 268, channel 12 is cell 460.
int cellOf(int channel) {
    return 268 + 16 * channel;
}

} // namespace

int frmAVRTimeIR::RowMaximum(int row) {
    return row == 0 ? 60 : row == 1 ? 240 : 30;
}

bool frmAVRTimeIR::ZapiszAVRTimeIRDoEEPROM(std::uint8_t value, int channel) {
    const auto back = modulecells::writeByteReadBack(cellOf(channel), 0, value);
    // AvrTimes takes the byte read back, not the one requested, and is emptied when no read-back
    // came. The dialog has more rows than the module state may have channels, hence the bound.
    if (channel < ModuleState::Channels)
        moduleState().AvrTimes[std::size_t(channel)] = back ? std::optional((*back)[0]) : std::nullopt;
    return back && (*back)[0] == value;
}

frmAVRTimeIR::frmAVRTimeIR(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAVRTimeIR"));
    setWindowTitle(QStringLiteral("Module internal averaging times"));
    setModal(true);
    Frame1 = Named<QGroupBox>("Frame1", this);
    auto* grid = new QGridLayout(Frame1);
    for (int row = 0; row < Rows; ++row) {
        Label1[std::size_t(row)] =
            modulewindow::Label(ElementName("Label1", row), QStringLiteral("AVRTime %1").arg(row), Frame1);
        QComboBox* box = Named<QComboBox>(ElementName("Combo1", row), Frame1);
        // Entry s sits at index s - 1; the selection below and onSave both rely on that shift.
        for (int s = 1; s <= RowMaximum(row); ++s)
            box->addItem(QString::number(s));
        Combo1[std::size_t(row)] = box;
        grid->addWidget(Label1[std::size_t(row)], row, 0);
        grid->addWidget(box, row, 1);
        // Every row is read here: the settings reader stops at channel 9.
        const auto cell = modulecells::read(cellOf(row));
        read_[std::size_t(row)] = cell ? std::optional((*cell)[0]) : std::nullopt;
        if (row < ModuleState::Channels)
            moduleState().AvrTimes[std::size_t(row)] = read_[std::size_t(row)];
        // 0 stands for unread, and like a value beyond the row's maximum it selects nothing. In
        // row 0 a 60 selects index 59, while a 61 gives -1.
        const int value = cell ? (*cell)[0] : 0;
        box->setCurrentIndex(value >= 1 && value <= RowMaximum(row) ? value - 1 : -1);
    }
    OKButton = Named<QPushButton>("OKButton", this);
    OKButton->setText(QStringLiteral("Save"));
    CancelButton = Named<QPushButton>("CancelButton", this);
    CancelButton->setText(QStringLiteral("Close"));
    auto* body = new QVBoxLayout;
    body->addWidget(Frame1);
    modulewindow::LayOutDialog(*this, body, OKButton, CancelButton);

    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("frmAvr_001")}},
                                        {"Frame1", {Key("frmAvr_002")}},
                                        {"OKButton", {Key("Txt_Save")}},
                                        {"CancelButton", {Key("Txt_Close")}}});
    connect(OKButton, &QPushButton::clicked, this, &frmAVRTimeIR::onSave);
    connect(CancelButton, &QPushButton::clicked, this, &frmAVRTimeIR::reject);
}

void frmAVRTimeIR::onSave() {
    // A row that was read but has no selection held a value outside its list, and the user must
    // choose one first. Unread rows have no selection either, but read_ lets them pass. The check
    // covers all rows before anything is written.
    for (int row = 0; row < Rows; ++row)
        if (read_[std::size_t(row)] && Combo1[std::size_t(row)]->currentIndex() < 0) {
            prompter().error(Text("TxtMsg_p_002") + QString::number(row), Text("TxtMsg_p_001"));
            return;
        }
    if (!prompter().askedYes(Prompter::Icon::Question, Text("TxtMsg_p_004"), Text("TxtMsg_p_003"),
                             Prompter::Buttons::YesNo))
        return;
    for (int row = 0; row < Rows; ++row) {
        const int index = Combo1[std::size_t(row)]->currentIndex();
        const auto& read = read_[std::size_t(row)];
        if (!read || index < 0 || index + 1 == *read)
            continue; // unread or untouched: never written
        // A failed row ends the saving with the dialog still open; rows written before it keep
        // their new bytes, but the store below is not reached.
        if (!ZapiszAVRTimeIRDoEEPROM(std::uint8_t(index + 1), row)) {
            prompter().error(Text("TxtMsg_p_004"), Text("TxtMsg_p_006"));
            return;
        }
        // Brought up to date at once, so a second Save after a failure skips the rows that already
        // went through.
        read_[std::size_t(row)] = std::uint8_t(index + 1);
    }
    // Called even if no row was written this time. After a failed store, a repeated Save therefore
    // finds nothing to write and just tries the store again.
    if (!modulecells::store()) {
        prompter().error(Text("TxtMsg_p_004"), Text("TxtMsg_006"));
        return;
    }
    prompter().warning(Text("TxtMsg_p_004"), Text("TxtMsg_p_005"));
    if (dialogOpener().CallerFormName == u"frmRizuZA2ch_lumen") {
        const ModuleState& m = moduleState();
        // Taken from AvrTimes rather than the boxes, so the opener shows what the module returned,
        // and "---" for an unread row.
        for (int ch = 0; ch < 4; ++ch)
            modulewindow::SetControlText(modulewindow::CallerWindow(), ElementName("Text9", ch),
                                         m.AvrTimes[std::size_t(ch)]
                                             ? QString::number(*m.AvrTimes[std::size_t(ch)])
                                             : QStringLiteral("---"));
    }
    accept();
}
