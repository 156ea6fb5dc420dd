/*
 * Shows a module's FlashEE memory as a grid of pages with four bytes each, and lets the user read
 * it, load or save it as a file, and write it back or change one page. The image itself is in the
 * shared FlashImageState, so it can outlast the window; ownReadShown decides whether it belongs to
 * this module. Moving the grid's current cell refreshes the value labels and edit boxes. Buttons
 * that need the analyser go through runClick, which waits for other sequences. Closing is put off
 * while a transfer runs and ends in finishClose, which closes the form session begun by Open.
 */
#include "data/memory/frmFlashEE.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/Twips.h"
#include "data/memory/FlashImageModel.h"
#include "data/memory/FlashImageState.h"
#include "data/memory/MemoryTransfer.h"
#include "data/memory/PageNames.h"
#include "data/memory/PageView.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using modulewindow::ElementName;
using modulewindow::Named;
using modulewindow::Text;

namespace {

// The fixed minimum width keeps the columns from jumping as values of different length are shown.
QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* label = Named<QLabel>(name, parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(TwipsToPixels(1300));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// Without a connection no window appears. The session has to begin before the window is
// constructed, because the constructor already reads the serial number; finishClose ends it.
void frmFlashEE::Open(QWidget* parent) {
    if (linkState().NoAnswer)
        return;
    modMain::BeginFormSession();
    modulewindow::ShowDeviceWindow(new frmFlashEE(parent));
}

frmFlashEE::frmFlashEE(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFlashEE"));
    // The shared Slot can be changed by other code while the window is open, so the window keeps
    // its own copy and selectOwnModule puts it back.
    slot_ = linkState().Slot;
    // Read before module_ is made, as the serial number is part of the identity that later tells
    // this module's image from another's.
    moduleState().DeviceSerialText = modMain::ReadSerialNumber();
    module_ = flashee::ModuleAt(slot_, moduleState().DeviceSerialText);
    buildWindow();
    applyCaptions();
    PodstawNazwyStron();
    // An image read earlier may still be in the shared state. It is shown at once if it came from
    // this same module.
    if (ownReadShown())
        showImage();
    updatePageView();
    updateControls();
}

// Creates all controls before connecting them. Object names matter here: applyCaptions finds the
// controls by them.
void frmFlashEE::buildWindow() {
    MSFlexGrid1 = Named<QTableView>(QStringLiteral("MSFlexGrid1"), this);
    model_ = new FlashImageModel(this);
    MSFlexGrid1->setModel(model_);
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setMinimumWidth(TwipsToPixels(7000));
    QHeaderView* header = MSFlexGrid1->horizontalHeader();
    // The design's 500 twips, or wider where a heading ("DTA1") needs more in the font in use.
    for (int column = 0; column < FlashImageModel::ColumnCount; ++column)
        header->resizeSection(column, std::max(TwipsToPixels(500), header->sectionSizeHint(column)));
    // The name column takes what the others leave.
    header->setSectionResizeMode(FlashImageModel::NameColumn, QHeaderView::Stretch);
    StatusBar2 = Named<QLabel>(QStringLiteral("StatusBar2"), this);
    StatusBar2->setFrameShape(QFrame::StyledPanel);

    // The numbers do not follow the order on screen: Command1 reads the sensor, Command3 loads a
    // file, Command2 saves a file, Command4 writes the sensor and Command5 closes.
    Command1 = Named<QPushButton>(QStringLiteral("Command1"), this);
    Command3 = Named<QPushButton>(QStringLiteral("Command3"), this);
    Command2 = Named<QPushButton>(QStringLiteral("Command2"), this);
    Command4 = Named<QPushButton>(QStringLiteral("Command4"), this);
    btnToClipboard = Named<QPushButton>(QStringLiteral("btnToClipboard"), this);
    btnToClipboard->setText(QStringLiteral("Copy to clipboard"));
    Command5 = Named<QPushButton>(QStringLiteral("Command5"), this);

    frmSaveData = Named<QGroupBox>(QStringLiteral("frmSaveData"), this);
    frmSaveData->setTitle(QStringLiteral("Saving data"));
    Label1 = Named<QLabel>(QStringLiteral("Label1"), frmSaveData);
    Label1->setText(QStringLiteral("Page #:"));
    txtEEAddr = Named<QLineEdit>(QStringLiteral("txtEEAddr"), frmSaveData);
    txtEEAddr->setText(QStringLiteral("0"));
    auto* saveGrid = new QGridLayout(frmSaveData);
    saveGrid->addWidget(Label1, 1, 0);
    saveGrid->addWidget(txtEEAddr, 1, 1);
    // Byte k sits in column k + 2, after the page label and box: k = 0 is "Bt1" in column 2, k = 3
    // is "Bt4" in column 5.
    for (int k = 0; k < 4; ++k) {
        lblBytes2Save[k] = Named<QLabel>(ElementName("lblBytes2Save", k), frmSaveData);
        lblBytes2Save[k]->setText(QStringLiteral("Bt%1").arg(k + 1));
        lblBytes2Save[k]->setAlignment(Qt::AlignCenter);
        txtEEData[k] = Named<QLineEdit>(ElementName("txtEEData", k), frmSaveData);
        txtEEData[k]->setText(QStringLiteral("FF"));
        txtEEData[k]->setMaximumWidth(TwipsToPixels(600));
        saveGrid->addWidget(lblBytes2Save[k], 0, 2 + k);
        saveGrid->addWidget(txtEEData[k], 1, 2 + k);
    }
    cbHexFormat = Named<QCheckBox>(QStringLiteral("cbHexFormat"), frmSaveData);
    cbHexFormat->setText(QStringLiteral("Hex format"));
    cbHexFormat->setChecked(true);
    btnSaveEE = Named<QPushButton>(QStringLiteral("btnSaveEE"), frmSaveData);
    btnSaveEE->setText(QStringLiteral("Save in EE"));
    saveGrid->addWidget(cbHexFormat, 2, 0, 1, 3);
    saveGrid->addWidget(btnSaveEE, 2, 3, 1, 3);

    Frame2 = Named<QGroupBox>(QStringLiteral("Frame2"), this);
    auto* single = new QGridLayout(Frame2);
    single->addWidget(new QLabel(QStringLiteral("DEC"), Frame2), 0, 1, Qt::AlignCenter);
    single->addWidget(new QLabel(QStringLiteral("BINARY"), Frame2), 0, 2, Qt::AlignCenter);
    Frame3 = Named<QGroupBox>(QStringLiteral("Frame3"), this);
    auto* multiple = new QGridLayout(Frame3);
    Label13 = Named<QLabel>(QStringLiteral("Label13"), Frame3);
    Label14 = Named<QLabel>(QStringLiteral("Label14"), Frame3);
    multiple->addWidget(Label13, 0, 1, Qt::AlignCenter);
    multiple->addWidget(Label14, 0, 2, Qt::AlignCenter);
    const char* const rows[] = {"2-1:", "4-3:", "3-2-1:", "4-3-2-1:"};
    for (int k = 0; k < 4; ++k) {
        single->addWidget(new QLabel(QStringLiteral("DTA%1:").arg(k + 1), Frame2), k + 1, 0);
        Lbl100[k] = valueLabel(ElementName("Lbl100", k), Frame2);
        Lbl200[k] = valueLabel(ElementName("Lbl200", k), Frame2);
        single->addWidget(Lbl100[k], k + 1, 1);
        single->addWidget(Lbl200[k], k + 1, 2);
        multiple->addWidget(new QLabel(QString::fromLatin1(rows[k]), Frame3), k + 1, 0);
        Lbl300[k] = valueLabel(ElementName("Lbl300", k), Frame3);
        Lbl400[k] = valueLabel(ElementName("Lbl400", k), Frame3);
        multiple->addWidget(Lbl300[k], k + 1, 1);
        multiple->addWidget(Lbl400[k], k + 1, 2);
    }

    auto* side = new QVBoxLayout;
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* w :
         {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command2),
          static_cast<QWidget*>(Command4), static_cast<QWidget*>(btnToClipboard),
          static_cast<QWidget*>(frmSaveData), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame3)})
        side->addWidget(w);
    side->addStretch(1);
    side->addWidget(Command5);
    auto* gridSide = new QVBoxLayout;
    gridSide->addWidget(MSFlexGrid1, 1);
    gridSide->addWidget(StatusBar2);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(gridSide, 1);
    layout->addLayout(side);
    resize(TwipsToPixels(13000), TwipsToPixels(9000));

    // Reading, saving and writing go through runClick and may start later, after another window's
    // sequence. Loading a file, closing and copying are called directly.
    connect(Command1, &QPushButton::clicked, this, [this] { runClick("read", &frmFlashEE::readFromSensor); });
    connect(Command3, &QPushButton::clicked, this, &frmFlashEE::readFromFile);
    connect(Command2, &QPushButton::clicked, this, [this] { runClick("file", &frmFlashEE::saveToFile); });
    connect(Command4, &QPushButton::clicked, this, [this] { runClick("write", &frmFlashEE::saveToSensor); });
    connect(Command5, &QPushButton::clicked, this, &frmFlashEE::cancel);
    connect(btnToClipboard, &QPushButton::clicked, this, &frmFlashEE::copyToClipboard);
    connect(btnSaveEE, &QPushButton::clicked, this, [this] { runClick("cell", &frmFlashEE::saveOneCell); });
    // Uses clicked, which setChecked does not emit, so the boxes are converted only when the user
    // changes the format.
    connect(cbHexFormat, &QCheckBox::clicked, this, &frmFlashEE::convertDataBoxes);
    // Text that gives no page number leads to page 0, the same as a number out of range in
    // goToPage.
    connect(txtEEAddr, &QLineEdit::returnPressed, this,
            [this] { goToPage(flashee::PageFromText(txtEEAddr->text()).value_or(0)); });
    // The selection model exists only once setModel has run. Setting another model later would
    // replace it and lose this connection.
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updatePageView(); });
}

void frmFlashEE::applyCaptions() {
    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("txtFlashEE_011")}},
                                        {"Command1", {Key("txtFlashEE_014")}},
                                        {"Command3", {Key("txtFlashEE_015")}},
                                        {"Command2", {Key("txtFlashEE_016")}},
                                        {"Command4", {Key("txtFlashEE_017")}},
                                        {"Command5", {Key("Txt_Close")}},
                                        {"Frame2", {Key("txtFlashEE_019")}},
                                        {"Frame3", {Key("txtFlashEE_020")}},
                                        {"Label13", {Key("txtFlashEE_012")}},
                                        {"Label14", {Key("txtFlashEE_013")}}});
}

// Push buttons inside a QDialog are auto-default unless told otherwise. The search is recursive,
// so btnSaveEE inside its group box is covered as well.
void frmFlashEE::showEvent(QShowEvent* event) {
    // Enter confirms the page box; no button is pressed by it.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    QDialog::showEvent(event);
}

// The file is chosen by module type and slot and looked for in the program folder. Lines that
// cannot be used in full are logged as a warning, and the names that were loaded are still shown.
void frmFlashEE::PodstawNazwyStron() {
    const LinkState& s = linkState();
    const QString file =
        flashee::PageNameFileName(s.ModuleType, slot_, modMain::ModuleTypeInCurrentDevice(slot_));
    const flashee::PageNames names = flashee::LoadPageNames(modMain::ProgramFolder(), file);
    if (!names.unreadableLines.isEmpty() || !names.clippedLines.isEmpty())
        qWarning().noquote() << file << "- lines without a page number skipped:" << names.unreadableLines
                             << "- lines cut to pages 0..1023:" << names.clippedLines;
    model_->setNames(names.names, Text("txtFlashEE_018"));
}

// Three conditions must hold: the read ran to its end, the image has a source module, and that
// module is this window's. A partial read or another module's image does not count.
bool frmFlashEE::ownReadShown() const {
    const FlashImageState& state = flashImageState();
    return state.FlashImageComplete && state.Source.module && state.Source.module->sameModule(module_);
}

// Two states drive the controls: this module's own complete read, and an image loaded from a file.
// Saving to a file and editing a page need the first, writing the whole image to the sensor needs
// the second, and copying accepts either.
void frmFlashEE::updateControls() {
    // A click that waits for another window's sequence greys the buttons as a transfer does.
    const bool busy = coreState().Busy || sequences::ActionWaiting(this);
    const bool complete = ownReadShown();
    Command1->setEnabled(!busy);
    Command3->setEnabled(!busy);
    Command2->setEnabled(complete && !imageFromFile_);
    btnToClipboard->setEnabled(!busy && (complete || imageFromFile_));
    MSFlexGrid1->setVisible(complete || imageFromFile_);
    // Writing a whole image also needs service mode, so in normal use the button stays grey even
    // with a file loaded.
    Command4->setEnabled(coreState().ServiceMode && imageFromFile_ && !busy);
    for (QWidget* w : {static_cast<QWidget*>(btnSaveEE), static_cast<QWidget*>(txtEEAddr),
                       static_cast<QWidget*>(cbHexFormat)})
        w->setEnabled(complete);
    for (QLineEdit* box : txtEEData)
        box->setEnabled(complete);
    QString status;
    // Source.module may be read without a test here, because ownReadShown has already found it
    // set.
    if (complete)
        status = QStringLiteral("  ") + Text("txtFlashEE_002") + QStringLiteral(": #") +
                 flashImageState().Source.module->serial;
    // When both states hold, the two parts are joined with a comma, the serial number first and
    // the file name second.
    if (imageFromFile_) {
        if (!status.isEmpty())
            status += QStringLiteral(",  ");
        status += QStringLiteral("  ") + Text("txtFlashEE_003") + QStringLiteral(": ") +
                  QFileInfo(imageFilePath_).fileName();
    }
    if (!complete && !imageFromFile_)
        status = Text("txtFlashEE_004");
    StatusBar2->setText(status);
}

// An invalid index has row -1, so before any cell has been chosen page 0 is used.
int frmFlashEE::currentPage() const {
    const int row = MSFlexGrid1->currentIndex().row();
    return row >= 0 ? row : 0;
}

void frmFlashEE::updatePageView() {
    if (!imageShown()) {
        // Without an image on show the values would be another image's, or none.
        for (const auto& labels : {Lbl100, Lbl200, Lbl300, Lbl400})
            for (QLabel* label : labels)
                label->clear();
        return;
    }
    // Grid row, page number and image cell index are the same number, so no conversion is needed.
    const int page = currentPage();
    const ModuleMemoryImage::Cell bytes = flashImageState().FlashImage.cell(page);
    const flashee::PageViewTexts view = flashee::PageViewOf(bytes);
    const bool hex = cbHexFormat->isChecked();
    for (std::size_t k = 0; k < 4; ++k) {
        Lbl100[k]->setText(view.decimal[k]);
        Lbl200[k]->setText(view.binary[k]);
        Lbl300[k]->setText(view.unsignedValues[k]);
        Lbl400[k]->setText(view.offsetValues[k]);
        // Replaces whatever was typed in the boxes, so values not yet saved are lost when the
        // current cell moves.
        txtEEData[k]->setText(flashee::ByteText(bytes[k], hex));
    }
    // setText does not emit returnPressed, so this does not lead back into goToPage.
    txtEEAddr->setText(QString::number(page));
}

// Only switches the model to showing bytes; the image must already be in the shared state.
void frmFlashEE::showImage() {
    model_->setNamesLeftAligned(true);
    model_->setBytesShown(true);
}

// Accepts 0 to PageCount - 1. A negative page, or PageCount and above, becomes page 0 instead of
// being refused.
void frmFlashEE::goToPage(int page) {
    if (page < 0 || page >= flashee::PageCount)
        page = 0;
    const QModelIndex first = model_->index(page, FlashImageModel::FirstByteColumn);
    // NoUpdate moves the current cell without touching the selection; the next call then selects
    // just the byte columns of the row. A copy to the clipboard right after this takes those
    // bytes.
    MSFlexGrid1->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    MSFlexGrid1->selectionModel()->select(
        QItemSelection(first, model_->index(page, FlashImageModel::ColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect);
    MSFlexGrid1->scrollTo(first, QAbstractItemView::PositionAtTop);
    // Needed although currentChanged is connected: that signal does not come when the cell was
    // current already, and the boxes should still be filled again.
    updatePageView();
}

// The check box has already changed when this runs, so the texts are still in the opposite format.
// Unticking gives nowHex false: "FF" is read as hex and becomes "255".
void frmFlashEE::convertDataBoxes() {
    const bool nowHex = cbHexFormat->isChecked();
    for (QLineEdit* box : txtEEData)
        // A box that holds no byte is left for the write to refuse.
        if (const auto value = flashee::ByteFromText(box->text(), !nowHex))
            box->setText(flashee::ByteText(*value, nowHex));
}

void frmFlashEE::copyToClipboard() {
    // The grid selects one rectangle; without one, the current cell alone.
    const QItemSelection selection = MSFlexGrid1->selectionModel()->selection();
    const QModelIndex current = MSFlexGrid1->currentIndex();
    if (selection.isEmpty() && !current.isValid())
        return;
    // The grid allows only contiguous selection, so the first range is the whole selection. With
    // nothing selected, a range of one cell is made from the current index.
    const QItemSelectionRange range = selection.isEmpty() ? QItemSelectionRange(current) : selection.first();
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(flashee::SelectionText(
        range.top(), range.bottom(), range.left(), range.right(),
        [this](int r, int c) { return model_->data(model_->index(r, c), Qt::DisplayRole).toString(); }));
}

// Busy is shared by the whole program, so setting it here also affects other windows that test it.
void frmFlashEE::setBusy(bool busy) {
    coreState().Busy = busy;
}

// Either sign is enough to stop: Busy cleared or a close asked for. During a transfer cancel and
// reject set both.
bool frmFlashEE::goesOn() const {
    return coreState().Busy && !closeAsked_;
}

void frmFlashEE::showTransferStatus(const char* key, int page) const {
    ShowInStatusPanel(Text(key) + QStringLiteral(" ") + QString::number(page));
}

// Slot is restored first, then the address is computed from it, so that traffic goes to this
// window's module again.
void frmFlashEE::selectOwnModule() const {
    linkState().Slot = slot_;
    modMain::ComputeDeviceAddress();
}

// While a transfer runs, its code is still on the call stack and uses this window, so only the
// flags are set and the window stays. closeIfAsked then does the closing.
void frmFlashEE::cancel() {
    coreState().Busy = false;
    if (transferRunning_) {
        closeAsked_ = true;
        return;
    }
    reject();
}

// The work may start long after the click, so the closing flags are tested when it starts, not
// when the button is pressed. The last callback updates the controls whatever its argument, so
// buttons greyed while waiting come back.
void frmFlashEE::runClick(const char* tag, void (frmFlashEE::*work)()) {
    sequences::RunUserAction(
        this, tag,
        [this, work] {
            if (!closed_ && !closeAsked_)
                (this->*work)();
        },
        [this](bool) { updateControls(); });
}

// Esc and the title bar's close button arrive here as well, since QDialog sends both to reject. A
// window already closed ignores the call, and a running transfer is told to stop first. Otherwise
// the close happens now, or later through the callback if it was put off.
void frmFlashEE::reject() {
    if (closed_)
        return;
    if (transferRunning_) {
        coreState().Busy = false;
        closeAsked_ = true;
        return;
    }
    // The window session's refresh waits for a running sequence, so that it is not turned away;
    // a click that waits for its turn is dropped.
    if (!sequences::PutOffClose(
            this, [this] { finishClose(); }, &closeAsked_))
        finishClose();
}

// Can be reached from reject, from a close that was put off and from closeIfAsked. The closed_
// test lets the session end only once.
void frmFlashEE::finishClose() {
    if (closed_)
        return;
    // Set before the session ends, so a second close arriving during the refresh returns at once.
    closed_ = true;
    {
        // No other window's poll starts inside the session's refresh.
        const sequences::WindowSequence ending;
        modMain::EndFormSession(true);
    }
    // Calls the base class directly, as the override would return early now that closed_ is set.
    // The inner block has released the sequence by this point.
    QDialog::reject();
}

// Completes a close that cancel or reject could only note during a transfer. It must come after
// the last use of the transfer's state, and does nothing if no close was asked for.
void frmFlashEE::closeIfAsked() {
    if (closeAsked_)
        finishClose();
}
