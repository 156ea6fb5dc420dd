/*
 * Builds a modal dialog that offers the catalogue's blocks as radio buttons and writes the chosen
 * number back to the shared block state. The constructor creates the frames, sets the captions,
 * fills the frames from the catalogue and then checks the button of the current selection, so the
 * opener must prepare that state beforehand. Every button is registered both in one exclusive
 * group and in a map by block number; the map serves the initial selection and the OK handler.
 */
#include "blocks/frmBlock.h"

#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/Encodings.h"
#include "core/Fonts.h"
#include "core/Twips.h"
#include "core/frmHelp.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sizes of the design, in twips.
constexpr int px(int twips) {
    return TwipsToPixelsTruncated(twips);
}
constexpr int frameWidth = px(2300);
constexpr int rowHeight = px(255);

// The caption given here is replaced by the dictionary text in LocaliseCaptions. The vertical
// layout created here is what rowsOf later relies on.
QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& designCaption, int heightTwips) {
    auto* frame = new QGroupBox(designCaption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setMinimumSize(frameWidth, px(heightTwips));
    auto* rows = new QVBoxLayout(frame);
    rows->setSpacing(0);
    rows->setContentsMargins(px(100), px(120), px(100), px(60));
    return frame;
}

// The unchecked cast holds only for frames built by makeFrame. LayoutBlocks applies it to every
// group box in the dialog, so a new group box needs a QVBoxLayout too.
QVBoxLayout* rowsOf(QGroupBox* frame) {
    return static_cast<QVBoxLayout*>(frame->layout());
}

// A row is as high as the design's row, or as an option button needs in the font in use.
int optionRowHeight() {
    // Measured once, on first use, and kept for the rest of the run; a later font change does not
    // alter it.
    static const int height = std::max(rowHeight, QRadioButton(QStringLiteral("Xg")).sizeHint().height());
    return height;
}

QString optionCaption(const BlockInfo& info) {
    const QString unit = modMain::GetUnitName(info.Unit, linkState().ModuleType);
    const QString resolution =
        unit == QLatin1String("?") ? QStringLiteral("?") : modMain::FormatByDecimalPoint(1, info.Decimals);
    return info.ShortName + QStringLiteral(" [") + resolution + unit + QStringLiteral("]");
}

} // namespace

frmBlock::frmBlock(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBlock"));
    setWindowTitle(QStringLiteral("Bloki pomiarowe"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette darkBlue = Label1->palette();
    darkBlue.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(darkBlue);

    frmSkladowe = makeFrame(this, "frmSkladowe", QStringLiteral("Składowe"), 1635);
    frmSpalanie = makeFrame(this, "frmSpalanie", QStringLiteral("Param. spalania"), 1635);
    frmTemperatury = makeFrame(this, "frmTemperatury", QStringLiteral("Temperatury"), 1635);
    frmCisnienie = makeFrame(this, "frmCisnienie", QStringLiteral("Ciśnienia, przepływ"), 1635);
    frmTox = makeFrame(this, "frmTox", QStringLiteral("Toksyczne"), 3465);
    frmToxMG = makeFrame(this, "frmToxMG", QStringLiteral("Tox mg"), 3465);
    frmToxREL = makeFrame(this, "frmToxREL", QStringLiteral("Tox rel"), 3465);
    frmToxU = makeFrame(this, "frmToxU", QStringLiteral("U or I"), 3465);
    frmOFF = makeFrame(this, "frmOFF", QStringLiteral("Brak"), 615);

    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setVisible(false);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &frmBlock::onOk);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this,
            [] { modMain::ShowHelp(QStringLiteral("1-3-4_wyniki.html")); });

    // Buttons of blocks that no frame offers live here, hidden.
    hiddenOptions_ = new QWidget(this);
    hiddenOptions_->setObjectName(QStringLiteral("hiddenOptions"));
    hiddenOptions_->setVisible(false);
    // LayoutBlocks adds the buttons without a frame through this layout, just as it does for a
    // visible frame.
    new QVBoxLayout(hiddenOptions_);

    // One group across all frames: choosing one block clears every other.
    choice_ = new QButtonGroup(this);
    // Radio buttons on their own exclude only siblings under the same parent, so separate frames
    // need this shared group.
    choice_->setExclusive(true);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0, 1, 4);
    const QList<QGroupBox*> frames = {frmSkladowe, frmSpalanie, frmTemperatury, frmCisnienie,
                                      frmTox,      frmToxMG,    frmToxREL,      frmToxU};
    // Four frames to a row, below the label in row 0: index 5 lands in row 2, column 1.
    for (int i = 0; i < frames.size(); ++i)
        grid->addWidget(frames[i], 1 + i / 4, i % 4);
    grid->addWidget(frmOFF, 3, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 3, 1, 1, 3, Qt::AlignRight | Qt::AlignVCenter);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addWidget(hiddenOptions_);
    // Ties the dialog to its size hint, so it fits the buttons that LayoutBlocks adds afterwards
    // and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    LocaliseCaptions();
    LayoutBlocks();
    // Must follow LayoutBlocks, which fills the map. A selected block whose button is hidden is
    // still checked, so OK hands it back unless another is picked; 255 finds no button when "none"
    // is not offered, and nothing is checked.
    if (QRadioButton* chosen = blockOption(blockState().SelectedBlock))
        chosen->setChecked(true);
}

void frmBlock::LocaliseCaptions() {
    modMain::UseProgramTextFont(*this);
    setWindowTitle(modMain::DictText(QStringLiteral("TxtBlk_005")));
    Label1->setText(modMain::DictText(QStringLiteral("TxtBlk_019")));
    frmSkladowe->setTitle(modMain::DictText(QStringLiteral("TxtBlk_006")));
    frmTox->setTitle(modMain::DictText(QStringLiteral("TxtBlk_007")));
    frmOFF->setTitle(modMain::DictText(QStringLiteral("TxtBlk_008")));
    frmSpalanie->setTitle(modMain::DictText(QStringLiteral("TxtBlk_009")));
    frmTemperatury->setTitle(modMain::DictText(QStringLiteral("TxtBlk_010")));
    frmCisnienie->setTitle(modMain::DictText(QStringLiteral("TxtBlk_011")));
    frmToxMG->setTitle(modMain::DictText(QStringLiteral("TxtBlk_020")));
    frmToxU->setTitle(modMain::DictText(QStringLiteral("TxtBlk_021")));
    frmToxREL->setTitle(modMain::DictText(QStringLiteral("TxtBlk_022")));
}

// Groups without a frame, such as 0 and 7, give nullptr, which sends the block's button to the
// hidden widget.
QGroupBox* frmBlock::frameOfGroup(int group) const {
    switch (group) {
    case 1:
        return frmSkladowe;
    case 2:
        return frmTox;
    case 3:
        return frmSpalanie;
    case 4:
        return frmTemperatury;
    case 5:
        return frmCisnienie;
    case 6:
        return frmToxMG;
    case 8:
        return frmToxREL;
    case 9:
        return frmToxU;
    default:
        return nullptr;
    }
}

// Meant to run once per dialog: it adds buttons without removing earlier ones, and a second pass
// would duplicate them while the map kept only the newest.
void frmBlock::LayoutBlocks() {
    const BlockCatalogueTable& table = blockState().BlockTable;
    // Disabling the frame disables all buttons inside it, whatever their own Active flag says.
    frmToxU->setEnabled(deviceStatus().RoroRuSeen);
    // CH4 among the components: the toxic gases keep their rows below an empty first row.
    if (table[2].Group == 1)
        rowsOf(frmTox)->addSpacing(optionRowHeight());
    // Each block gets a button even when no frame takes it, so blockOption finds one for all of
    // 0..63.
    for (int block = 0; block < BlockCount; ++block) {
        QGroupBox* frame = frameOfGroup(table[block].Group);
        QRadioButton* option = AddBlockOption(
            block, frame ? rowsOf(frame) : static_cast<QVBoxLayout*>(hiddenOptions_->layout()));
        option->setVisible(frame != nullptr);
    }
    // For entry 255, Active decides whether the choice exists at all; for the other blocks it only
    // enables or greys the button.
    const bool noneOffered = table[NoBlock].Active;
    frmOFF->setVisible(noneOffered);
    if (noneOffered)
        AddBlockOption(NoBlock, rowsOf(frmOFF));
    // The stretch goes in after the last button and takes up the spare height, keeping the rows
    // together at the top.
    for (QGroupBox* frame : findChildren<QGroupBox*>())
        rowsOf(frame)->addStretch();
}

QRadioButton* frmBlock::AddBlockOption(int block, QVBoxLayout* frame) {
    const BlockInfo& info = blockState().BlockTable[block];
    auto* option = new QRadioButton(optionCaption(info));
    option->setObjectName(QStringLiteral("test_") + QString::number(block));
    option->setFixedHeight(optionRowHeight());
    // The button is created without a parent; adding it to the layout hands it to the widget that
    // owns the layout, which then deletes it.
    frame->addWidget(option);
    if (info.Auxiliary) {
        QPalette darkGreen = option->palette();
        // Both roles are set because the widget style decides which of them colours the button
        // text.
        darkGreen.setColor(QPalette::WindowText, QColor(0, 128, 0));
        darkGreen.setColor(QPalette::ButtonText, QColor(0, 128, 0));
        option->setPalette(darkGreen);
    }
    option->setToolTip(info.LongName);
    option->setEnabled(info.Active);
    // The block number doubles as the button's id in the group.
    choice_->addButton(option, block);
    options_.insert(block, option);
    return option;
}

void frmBlock::onOk() {
    BlockState& state = blockState();
    QRadioButton* none = blockOption(NoBlock);
    // isHidden tests the frame's own flag, unlike isVisible, which also depends on whether the
    // dialog is on screen.
    if (!frmOFF->isHidden() && none && none->isChecked()) {
        state.SelectedBlock = NoBlock;
    } else {
        // The group allows one checked button at most, so the first match is the choice. With
        // nothing checked the loop ends without a match and SelectedBlock keeps the value the
        // opener set.
        for (int block = 0; block < BlockCount; ++block)
            if (QRadioButton* option = blockOption(block); option && option->isChecked()) {
                state.SelectedBlock = std::uint8_t(block);
                break;
            }
    }
    accept();
}
