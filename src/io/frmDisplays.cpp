/*
 * Shows where each display position takes its value from, keeps the live values up to date, and
 * writes edited sources back to the device. The constructor builds the widgets, reads presence and
 * sources, and runs a first poll before starting the timer that repeats it. Edits live in the
 * shared outputsState().DisplaySources: the Edited row is compared with the AsRead row to colour
 * values red and to decide whether closing needs a question. Commands to the device let events
 * run, so the window may be deleted meanwhile; several methods therefore hold a QPointer and stop
 * once it is null.
 */
#include "io/frmDisplays.h"

#include "blocks/BlockCatalogue.h"
#include "blocks/BlockState.h"
#include "blocks/DisplaySourceCells.h"
#include "blocks/OutputsState.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "io/DisplayPictures.h"
#include "io/WindowSupport.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/BlockPicking.h"
#include "modules/base/ClosingQuestion.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using modulewindow::Text;
using namespace displays;

namespace {

constexpr int PollMs = 1000;

// Indexed by row first (AsRead or Edited), then by position. The reference matters: a copy would
// lose the edits made through it.
auto& sources() {
    return outputsState().DisplaySources;
}

} // namespace

frmDisplays::frmDisplays(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDisplays"));
    buildWindow();
    ApplyLanguage();
    // Copied from the label so that only family and size change. An empty family name keeps the
    // label's own family, still at 32 points.
    QFont digital = Label1[0]->font();
    if (!appState().DigitalFontFamily.isEmpty())
        digital.setFamily(appState().DigitalFontFamily);
    digital.setPointSize(32);
    for (QLabel* label : Label1)
        label->setFont(digital);
    Timer1.setInterval(PollMs);
    connect(&Timer1, &QTimer::timeout, this, &frmDisplays::ShowDisplayValues);
    const QPointer<frmDisplays> self(this);
    if (!readAndSetUp())
        return;
    // Fills the values without waiting for the first interval, unless another sequence holds the
    // poll back.
    ShowDisplayValues();
    if (!self)
        return;
    // Starts the count afresh for the timer's polls, whatever the first poll left in it.
    poll_.CardWaitCount = 0;
    Timer1.start();
}

frmDisplays::~frmDisplays() = default;

// Has to run before the rest of the constructor, which takes a font from Label1[0] and sets
// captions by object name.
void frmDisplays::buildWindow() {
    auto* grid = new QGridLayout;
    for (int i = 0; i < Positions; ++i) {
        const auto n = std::size_t(i);
        btnChannel[n] = iowindow::Element<QPushButton>("btnChannel", i, this);
        btnChannel[n]->setText(QStringLiteral("Channel"));
        Label1[n] = iowindow::Element<QLabel>("Label1", i, this);
        Label1[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label1[n]->setMinimumWidth(160);
        imgDisplay[n] = iowindow::Element<QLabel>("imgDisplay", i, this);
        imgDisplay[n]->setPixmap(EmptyPositionPicture());
        imgMMC[n] = iowindow::Element<QLabel>("imgMMC", i, this);
        imgMMC[n]->setPixmap(CardSlotPicture(false));
        imgMMCin[n] = iowindow::Element<QLabel>("imgMMCin", i, this);
        imgMMCin[n]->setPixmap(CardSlotPicture(true));
        auto* cell = new QVBoxLayout;
        cell->addWidget(btnChannel[n]);
        cell->addWidget(Label1[n]);
        cell->addWidget(imgDisplay[n], 0, Qt::AlignCenter);
        cell->addWidget(imgMMC[n], 0, Qt::AlignCenter);
        cell->addWidget(imgMMCin[n], 0, Qt::AlignCenter);
        // lblCardSize is created in this branch alone, yet hidden unconditionally after the loop,
        // so CardPosition must lie within the loop's range.
        if (i == CardPosition) {
            lblCardSize = modulewindow::Named<QLabel>("lblCardSize", this);
            lblCardSize->setAlignment(Qt::AlignCenter);
            cell->addWidget(lblCardSize);
        }
        cell->addStretch();
        // Three cells to a row: index 5 lands in row 1, column 2.
        grid->addLayout(cell, i / 3, i % 3);
        // Both card pictures start hidden; SetUpDisplayButtons or showCard reveals the one that
        // matches the slot.
        for (QWidget* w : {static_cast<QWidget*>(imgMMC[n]), static_cast<QWidget*>(imgMMCin[n])})
            w->hide();
    }
    lblPartitionInfo = modulewindow::Named<QLabel>("lblPartitionInfo", this);
    lblCardSize->hide();
    lblPartitionInfo->hide();
    Command2 = modulewindow::Button(QStringLiteral("Command2"), QStringLiteral("Save"), this);
    Command1 = modulewindow::Button(QStringLiteral("Command1"), QStringLiteral("Close"), this);
    connect(Command2, &QPushButton::clicked, this, &frmDisplays::requestSave);
    connect(Command1, &QPushButton::clicked, this, &frmDisplays::close);
    for (int i = 0; i < Positions; ++i)
        connect(btnChannel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { ChooseBlock(i); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblPartitionInfo, 1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void frmDisplays::ApplyLanguage() {
    using namespace modulewindow;
    ApplyCaptions(*this, {{objectName(), {Key("TxtMsg_070")}},
                          {QStringLiteral("Command1"), {Key("Txt_Close")}},
                          {QStringLiteral("Command2"), {Key("Txt_Save")}}});
}

// The displays:: qualifier below is needed: without it the name would find this void member
// instead of the free function.
void frmDisplays::ReadDisplayPresence() {
    // An unanswered cell 64 keeps what was known: it would read as every display fitted.
    if (const auto p = displays::ReadDisplayPresence())
        poll_.presence = *p;
}

// The flag follows the latest read. After a failed one Save refuses before it reaches
// readAndSetUp, so this window does not read the sources again.
void frmDisplays::readSources() {
    sourcesRead_ = OdczytajDispSource();
}

// Presence and sources come first because SetUpDisplayButtons decides visibility from the one and
// captions from the other. An unanswered read does not end the run: the buttons are then set up
// from the values held.
bool frmDisplays::readAndSetUp() {
    const QPointer<frmDisplays> self(this);
    ReadDisplayPresence();
    if (!self)
        return false;
    readSources();
    if (!self)
        return false;
    SetUpDisplayButtons();
    return bool(self);
}

// A number outside the catalogue is swapped for NoBlock in the lookup alone, so the table is not
// indexed with it while the source itself stays unchanged.
void frmDisplays::showButtonCaption(int i) {
    const auto n = std::size_t(i);
    const std::uint8_t block = sources()[OutputsState::Edited][n];
    const BlockInfo& info = blockState().BlockTable[BlockCatalogueTable::isEntry(block) ? block : NoBlock];
    btnChannel[n]->setText(info.ShortName + QStringLiteral(" [") +
                           modMain::GetUnitName(info.Unit, linkState().ModuleType) + u']');
    // Compared with the number read, so picking the original block again turns the value black.
    const bool changed = block != sources()[OutputsState::AsRead][n];
    Label1[n]->setStyleSheet(changed ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

void frmDisplays::SetUpDisplayButtons() {
    const QPointer<frmDisplays> self(this);
    modBlock::CheckBlockAvaliable(false);
    if (!self)
        return;
    modMain::ComputeDeviceAddress();
    linkState().Slot = 0;
    const auto& p = poll_.presence;
    for (int i = 0; i < Positions; ++i) {
        const auto n = std::size_t(i);
        const bool fitted = p.DisplayPresent[n];
        btnChannel[n]->setVisible(fitted);
        Label1[n]->setVisible(fitted);
        imgDisplay[n]->setVisible(!fitted);
        if (fitted)
            showButtonCaption(i);
        // Cleared on each run, as a rerun after saving could otherwise keep a picture from the
        // earlier state.
        imgMMC[n]->hide();
        imgMMCin[n]->hide();
    }
    bool allFitted = true;
    for (int i = 0; i < Positions; ++i)
        allFitted = allFitted && p.DisplayPresent[std::size_t(i)];
    // The card slot appears only if the device answered, at least one display is missing and a
    // card flag is set. CardFlags[1] wins: with both flags set imgMMCin is shown, with
    // CardFlags[0] alone imgMMC.
    if (!linkState().NoAnswer && !allFitted && (p.CardFlags[0] || p.CardFlags[1])) {
        (p.CardFlags[1] ? imgMMCin : imgMMC)[CardPosition]->show();
        imgDisplay[CardPosition]->hide();
    }
}

// Except for Unchanged, each case leaves exactly one of the three pictures at CardPosition
// visible, so every branch hides the other two itself.
void frmDisplays::showCard(const PollResult& r) {
    const auto c = std::size_t(CardPosition);
    switch (r.card) {
    case CardView::Unchanged:
        return;
    case CardView::Inserted:
        imgMMCin[c]->show();
        imgMMC[c]->hide();
        imgDisplay[c]->hide();
        // A waiting text takes precedence over a size. With neither, or with an outcome not
        // handled here, the label reappears with its previous text.
        if (r.cardWaitText) {
            lblCardSize->setText(*r.cardWaitText);
        } else if (r.cardSize) {
            const CardSize& size = *r.cardSize;
            // No capacity is shown for this outcome, so a general card name stands in, and
            // partition text left by an earlier card is cleared.
            if (size.outcome == CardSize::Outcome::FirmwareTooOld) {
                lblCardSize->setText(QStringLiteral("SD/MMC"));
                lblPartitionInfo->clear();
            } else if (size.outcome == CardSize::Outcome::Read) {
                lblCardSize->setText(GetNominalCardSize(size.capacity));
                lblCardSize->setToolTip(CardSizeTooltip(size));
                lblPartitionInfo->setText(PartitionText(size));
                lblPartitionInfo->show();
            }
        }
        lblCardSize->show();
        return;
    case CardView::EmptySlot:
        imgMMC[c]->show();
        for (QWidget* w : {static_cast<QWidget*>(lblCardSize), static_cast<QWidget*>(lblPartitionInfo),
                           static_cast<QWidget*>(imgMMCin[c]), static_cast<QWidget*>(imgDisplay[c])})
            w->hide();
        return;
    case CardView::NoDisplay:
        imgDisplay[c]->show();
        for (QWidget* w : {static_cast<QWidget*>(lblCardSize), static_cast<QWidget*>(lblPartitionInfo),
                           static_cast<QWidget*>(imgMMCin[c]), static_cast<QWidget*>(imgMMC[c])})
            w->hide();
        return;
    }
}

void frmDisplays::ShowDisplayValues() {
    // Commands let events run while they wait: a tick that comes meanwhile is dropped, and none
    // starts inside another sequence or before a click that waits for its turn.
    if (polling_ || !sequences::PollMayStart())
        return;
    polling_ = true;
    const QPointer<frmDisplays> self(this);
    PollResult r;
    {
        // The braces limit the sequence to the poll itself; the labels are updated after it has
        // ended.
        const sequences::WindowSequence pass;
        r = poll_.Poll(linkState().ModuleType, modBlock::GetCpuFirmwareVersion());
    }
    // Checked before polling_ is cleared, because that member is gone too if the window was
    // deleted during the poll.
    if (!self)
        return;
    polling_ = false;
    showCard(r);
    // A position without a text in the result keeps the one it shows.
    for (int i = 0; i < Positions; ++i)
        if (const auto& text = r.labels[std::size_t(i)])
            Label1[std::size_t(i)]->setText(*text);
}

// A choice changes the Edited entry and the caption at once, but reaches the device only through
// writeSources. An empty result leaves the source as it was.
void frmDisplays::ChooseBlock(int i) {
    auto& edited = sources()[OutputsState::Edited][std::size_t(i)];
    const auto chosen = modulewindow::PickBlock(*this, edited, false);
    if (!chosen)
        return;
    edited = *chosen;
    showButtonCaption(i);
}

bool frmDisplays::writeSources() {
    return ZapiszZrodlaWyswietlaczy() == SourceWrite::Written;
}

// The second callback only covers the waiting; Save disables the buttons again for the write
// itself.
void frmDisplays::requestSave() {
    // Save waits for a running poll; the buttons are greyed as while it runs.
    sequences::RunUserAction(
        this, "save", [this] { Save(); },
        [this](bool waiting) {
            Command1->setEnabled(!waiting);
            Command2->setEnabled(!waiting);
        });
}

// After the write, whether it succeeded or not, presence and sources are read again and the
// buttons set up from them. The early returns after the write mean that the window was deleted, so
// no member may be touched there.
void frmDisplays::Save() {
    // Sources that were not read would go back as 255s and wipe the displays' blocks.
    if (!sourcesRead_) {
        Command1->setEnabled(true);
        Command2->setEnabled(true);
        prompter().error(Text("TxtMsg_070"), Text("frmDisp_001"));
        return;
    }
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    // Keeps ticks from polling between the write and the reread; the timer starts again once the
    // sequence has ended.
    Timer1.stop();
    const QPointer<frmDisplays> self(this);
    {
        const sequences::WindowSequence save;
        SetBusyWithMenus(true);
        const bool written = writeSources();
        // Comes before the window check, since the busy state must end even if the window is gone.
        SetBusyWithMenus(false);
        if (!self)
            return;
        if (!written)
            prompter().error(Text("TxtMsg_070"), sequences::UnansweredText(Text("TxtMsg_049")));
        if (!self || !readAndSetUp())
            return;
    }
    Timer1.start();
    Command1->setEnabled(true);
    Command2->setEnabled(true);
}

// Positions without a display are compared too, so a difference in any entry leads to the
// question. Without one the window closes silently.
bool frmDisplays::askToClose() {
    Timer1.stop();
    bool changed = false;
    for (int i = 0; i < Positions; ++i)
        changed = changed || sources()[OutputsState::Edited][std::size_t(i)] !=
                                 sources()[OutputsState::AsRead][std::size_t(i)];
    if (!changed)
        return true;
    // For unread sources this passes the key of the message Save refuses with, and nullptr when
    // they may be written.
    return modulewindow::AskToSaveBeforeClosing(
        {Prompter::Icon::Information, Text("TxtMsg_070"),
         Text("TxtMsg_069") + QStringLiteral("\r\n") + Text("TxtMsg_068")},
        Text("TxtMsg_070"), sourcesRead_ ? nullptr : "frmDisp_001", [this] { return writeSources(); });
}

void frmDisplays::closeEvent(QCloseEvent* event) {
    modulewindow::SettleClose(
        *this, event, [this] { return askToClose(); }, [] { modMain::EndFormSession(true); });
}

// Escape in a QDialog calls reject, which by default hides the dialog without a close event. Going
// through close() makes that path ask about unsaved edits as well.
void frmDisplays::reject() {
    close();
}

// The first read and poll happen inside the constructor, so before ShowDeviceWindow is called.
void frmDisplays::Open(QWidget* parent) {
    iowindow::ShowDeviceWindow(new frmDisplays(parent));
}
