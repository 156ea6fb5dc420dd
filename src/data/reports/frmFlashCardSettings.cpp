/*
 * Edits which block stands in each of the report fields "Display 1..8". The blocks being edited
 * live in the shared outputs state, not in the dialog, while state_ keeps what the last read told:
 * whether it was whole and which fields follow the display. A read is followed by
 * ShowReportFields, which redraws every field and works out whether there is anything to save;
 * ChooseBlock changes one entry and redraws the same way. Save writes, reads again and compares
 * the result with what was sent.
 */
#include "data/reports/frmFlashCardSettings.h"

#include "blocks/BlockState.h"
#include "blocks/OutputsState.h"
#include "core/CodeTables.h"
#include "core/Prompter.h"
#include "core/SaveCheck.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "modules/base/BlockPicking.h"
#include "modules/base/ClosingQuestion.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using modulewindow::Text;
using namespace reportfields;

namespace {

// Returns a reference into the shared state, so an assignment through it changes what the
// argument-less write function finds there.
auto& editedBlocks() {
    return outputsState().DisplaySources[OutputsState::Edited];
}

} // namespace

// The widgets come first, because the captions are assigned by object name and readAndShow fills
// the buttons.
frmFlashCardSettings::frmFlashCardSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFlashCardSettings"));
    buildWindow();
    using namespace modulewindow;
    ApplyCaptions(*this, {{objectName(), {Key("frm_flashMMC_045")}},
                          {QStringLiteral("Frame1"), {Key("frm_flashMMC_046"), Fixed(" Display 1..8")}},
                          {QStringLiteral("lblDisplayInfo"), {Key("frm_flashMMC_047")}},
                          {QStringLiteral("btnDisplaySave"), {Key("Txt_Save")}},
                          {QStringLiteral("btnClose"), {Key("Txt_Close")}}});
    for (QLabel* label : lblDisplayDevice)
        label->setText(Text("frm_flashMMC_048"));
    readAndShow();
}

void frmFlashCardSettings::buildWindow() {
    using modulewindow::Named;
    Frame1 = modulewindow::Group("Frame1", "Display 1..8", this);
    auto* grid = new QGridLayout(Frame1);
    for (int i = 0; i < Fields; ++i) {
        const auto n = std::size_t(i);
        grid->addWidget(modulewindow::Label(modulewindow::ElementName("Label1", i),
                                            QStringLiteral("%1.").arg(i + 1), Frame1),
                        i, 0);
        // This caption is a placeholder; ShowReportFields replaces it with the block's name and
        // unit.
        btnDisplay[n] = modulewindow::Button(modulewindow::ElementName("btnDisplay", i),
                                             QStringLiteral("block & unit"), Frame1);
        lblDisplayDevice[n] = modulewindow::Label(modulewindow::ElementName("lblDisplayDevice", i),
                                                  QStringLiteral("wg. wyświetlaczy"), Frame1);
        grid->addWidget(btnDisplay[n], i, 1);
        grid->addWidget(lblDisplayDevice[n], i, 2);
        // i is captured by value, so each button keeps its own field number after the loop has
        // ended.
        connect(btnDisplay[n], &QPushButton::clicked, this, [this, i] { ChooseBlock(i); });
    }
    lblDisplayInfo = modulewindow::Label(QStringLiteral("lblDisplayInfo"), QString(), this);
    lblDisplayInfo->setWordWrap(true);
    btnDisplaySave = modulewindow::Button(QStringLiteral("btnDisplaySave"), QStringLiteral("Save"), this);
    btnClose = modulewindow::Button(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
    connect(btnDisplaySave, &QPushButton::clicked, this, &frmFlashCardSettings::Save);
    connect(btnClose, &QPushButton::clicked, this, &frmFlashCardSettings::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnDisplaySave);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(lblDisplayInfo);
    layout->addLayout(buttons);
}

QString frmFlashCardSettings::ChangedStyle() {
    return QStringLiteral("background-color: rgb(255, 128, 128)");
}

void frmFlashCardSettings::ReadReportFieldSettings() {
    // The namespace has to be spelled out: inside the class the plain name means this method,
    // which would then call itself.
    state_ = reportfields::ReadReportFieldSettings();
}

bool frmFlashCardSettings::WriteReportFieldSettings() {
    // Any outcome other than Written counts as a failure.
    return reportfields::WriteReportFieldSettings() == displays::SourceWrite::Written;
}

// Works everything out afresh. changed_ starts at false and collects the fields, so once
// FieldChanged reports none of them, the save button is disabled again.
void frmFlashCardSettings::ShowReportFields() {
    changed_ = false;
    const BlockCatalogueTable& table = blockState().BlockTable;
    for (int i = 0; i < Fields; ++i) {
        const auto n = std::size_t(i);
        // A field that follows the display cannot be given a block here: its button is disabled
        // and the label beside it appears.
        const bool follows = state_.FollowsDisplay[n];
        btnDisplay[n]->setEnabled(!follows);
        lblDisplayDevice[n]->setVisible(follows);
        const std::uint8_t block = editedBlocks()[n];
        // A value that is no catalogue entry is shown as NoBlock, which keeps the table index in
        // range. The edited value itself stays as it is.
        const BlockInfo& info = table[BlockCatalogueTable::isEntry(block) ? block : NoBlock];
        // A block with short name "Abc" and unit "V" reads "Abc [V]". The unit's name also depends
        // on the connected module type.
        btnDisplay[n]->setText(info.ShortName + QStringLiteral(" [") +
                               modMain::GetUnitName(info.Unit, linkState().ModuleType) + u']');
        const bool fieldChanged = FieldChanged(i);
        // The empty style sheet removes the mark from a field that is no longer changed.
        btnDisplay[n]->setStyleSheet(fieldChanged ? ChangedStyle() : QString());
        changed_ = changed_ || fieldChanged;
    }
    btnDisplaySave->setEnabled(changed_);
}

// Shared by the constructor and Save. The window may be gone when the read returns, so self is
// checked before the widgets are touched.
void frmFlashCardSettings::readAndShow() {
    const QPointer<frmFlashCardSettings> self(this);
    ReadReportFieldSettings();
    if (!self)
        return;
    ShowReportFields();
}

void frmFlashCardSettings::ChooseBlock(int field) {
    // A reference, so the assignment below goes straight into the shared state. When no block is
    // chosen, neither the state nor the window changes.
    auto& edited = editedBlocks()[std::size_t(field)];
    const auto chosen = modulewindow::PickBlock(*this, edited, false);
    if (!chosen)
        return;
    edited = *chosen;
    ShowReportFields();
}

void frmFlashCardSettings::Save() {
    const QPointer<frmFlashCardSettings> self(this);
    // Sources that were not read would go back as 255s and wipe the fields.
    if (!state_.readWhole) {
        prompter().error(Text("frm_flashMMC_045"), Text("frm_flashMMC_049"));
        return;
    }
    SetBusyWithMenus(true);
    // Copied before the write, because the edited blocks may differ after the read that follows;
    // FieldsNotKept needs the values as they were sent.
    const FieldBlocks sent = EditedBlocks();
    const bool written = WriteReportFieldSettings();
    SetBusyWithMenus(false);
    if (!self)
        return;
    // The read after the save shows what the main unit kept; a field it did not keep is named.
    readAndShow();
    if (!self)
        return;
    // If field 2 was not kept, the list holds "Display 3". It is passed on together with written,
    // so a failed write and a field that was not kept can be told apart.
    QStringList notKept;
    for (int field : FieldsNotKept(sent))
        notKept << FieldName(field);
    savecheck::ShowSaveResult(savecheck::Save::ReportFields, Text("frm_flashMMC_045"), written, notKept,
                              nullptr);
}

QString frmFlashCardSettings::FieldName(int field) {
    // As the frame's caption names the fields.
    return QStringLiteral("Display %1").arg(field + 1);
}

void frmFlashCardSettings::closeEvent(QCloseEvent* event) {
    modulewindow::SettleClose(*this, event, [this] {
        // With nothing changed the close goes ahead without a question. After an incomplete read
        // the key of the message that Save shows in that case is passed along. The callback writes
        // directly and not through Save, so there is no second read and no list of fields.
        return !changed_ || modulewindow::AskToSaveBeforeClosing(
                                {Prompter::Icon::Warning, Text("Txt_Warning"),
                                 Text("TxtMsg_077b") + u'\n' + Text("TxtMsg_068")},
                                Text("frm_flashMMC_045"), state_.readWhole ? nullptr : "frm_flashMMC_049",
                                [this] { return WriteReportFieldSettings(); });
    });
}

// Escape calls reject, and QDialog's own version hides the window without a close event. Going
// through close() lets closeEvent ask about unsaved changes.
void frmFlashCardSettings::reject() {
    close();
}

void frmFlashCardSettings::Open(QWidget* parent) {
    modulewindow::ShowDeviceWindow(new frmFlashCardSettings(parent));
}
