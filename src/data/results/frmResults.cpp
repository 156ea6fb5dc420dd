/*
 * Shows the live values of up to ten chosen blocks and records the marked ones. The constructor
 * loads the settings and starts the timer; runPass then reads the channels in turn, and a
 * completed pass goes to the recorder while a box is checked. The window's path and saved marks
 * live in recorder_, and unload writes them back. Reads and message boxes let other window events
 * run, so code after them first tests that the window still exists, and a stopped Timer1 tells a
 * running pass to end.
 */
#include "data/results/frmResults.h"

#include "blocks/BlockCatalogue.h"
#include "blocks/BlockState.h"
#include "blocks/BlockValueCodec.h"
#include "blocks/frmBlock.h"
#include "core/AppState.h"
#include "core/FileRoutines.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "data/results/ResultFileNames.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using modulewindow::ElementName;
using modulewindow::Named;
using results::Channels;

// The recorder counts passes, not time: the periods offered in seconds hold because a pass is due
// once a second.
constexpr int ResultsIntervalMs = 1000;

QString resultsText(const char* key) {
    return modMain::DictText(QString::fromLatin1(key));
}

// A number outside the catalogue gives an empty caption instead of an index past the table.
QString blockName(std::uint8_t block) {
    return BlockCatalogueTable::isEntry(block) ? blockState().BlockTable[block].ShortName : QString();
}

} // namespace

void frmResults::Open(QWidget* parent) {
    modulewindow::ShowDeviceWindow(new frmResults(parent));
}

frmResults::frmResults(QWidget* parent, results::ResultsRecorder::Clock clock)
    : PollingDialog(QStringLiteral("frmResults"), ResultsIntervalMs, parent), recorder_(std::move(clock)) {
    ChannelBlocks.fill(NoBlock);
    setWindowTitle(QStringLiteral("Results"));
    auto* rows = new QGridLayout;
    for (int n = 0; n < Channels; ++n) {
        btnChannel[n] = Named<QPushButton>(ElementName("btnChannel", n), this);
        Label2[n] = Named<QLabel>(ElementName("Label2", n), this);
        Label2[n]->setText(QStringLiteral("_"));
        Label2[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label2[n]->setMinimumWidth(Label2[n]->fontMetrics().horizontalAdvance(QStringLiteral("-88888.888")));
        Check1[n] = Named<QCheckBox>(ElementName("Check1", n), this);
        Label5[n] = Named<QLabel>(ElementName("Label5", n), this);
        Label5[n]->setText(QStringLiteral("Save"));
        rows->addWidget(btnChannel[n], n, 0);
        rows->addWidget(Label2[n], n, 1);
        rows->addWidget(Check1[n], n, 2);
        rows->addWidget(Label5[n], n, 3);
        // n is captured by value, so each button keeps its own channel after the loop has ended.
        connect(btnChannel[n], &QPushButton::clicked, this, [this, n] { chooseBlock(n); });
    }
    rows->setColumnStretch(1, 1);
    Label3 = Named<QLabel>(QStringLiteral("Label3"), this);
    Label3->setText(QStringLiteral("Readouts period [s]: "));
    Combo2 = Named<QComboBox>(QStringLiteral("Combo2"), this);
    Text1 = Named<QLineEdit>(QStringLiteral("Text1"), this);
    Text1->setReadOnly(true);
    // Room for a whole path of the data folder.
    Text1->setMinimumWidth(Text1->fontMetrics().averageCharWidth() * 48);
    Command2 = Named<QPushButton>(QStringLiteral("Command2"), this);
    Command2->setText(QStringLiteral("File"));
    Command1 = Named<QPushButton>(QStringLiteral("Command1"), this);
    Command1->setText(QStringLiteral("Close"));
    connect(Command2, &QPushButton::clicked, this, &frmResults::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmResults::reject);
    auto* file = new QHBoxLayout;
    file->addWidget(Label3);
    file->addWidget(Combo2);
    file->addWidget(Text1, 1);
    file->addWidget(Command2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(file);
    layout->addLayout(buttons);

    ApplyLanguage();
    QFont digital = Label2[0]->font();
    // Without a configured family the label's own font is kept and only enlarged.
    if (!appState().DigitalFontFamily.isEmpty())
        digital.setFamily(appState().DigitalFontFamily);
    digital.setPointSize(32);
    for (QLabel* label : Label2)
        label->setFont(digital);
    const QString resultsFolder = appState().DataFolder + QStringLiteral("/results/");
    if (!modMain::FolderExists(resultsFolder))
        QDir().mkpath(resultsFolder);
    // The list has to be filled before LoadResultSettings, because setCurrentIndex on an empty
    // combo box selects nothing.
    for (int period : results::Periods)
        Combo2->addItem(QString::number(period));
    // Set before the settings are loaded: LoadResultSettings hands this path on as the default for
    // a missing SaveFile key.
    recorder_.ResultFilePath = results::DefaultResultFilePath(recorder_.now());
    // Loading comes before ShowChannelBlocks, which shows the loaded blocks and marks, and before
    // Text1 takes the path that may have replaced the default.
    LoadResultSettings();
    ShowChannelBlocks();
    Text1->setText(recorder_.ResultFilePath);
    // With the timer still off this pass only marks the channels without a block before the
    // first chosen one; the first tick reads them all.
    ReadAndShowChannels();
    // Started last, so that no tick meets a window whose channels and path are not yet set.
    Timer1.start();
}

void frmResults::ApplyLanguage() {
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("Txt_Results_001")}},
        {"Label3", {Key("Txt_Results_002")}},
        {"Command2", {Key("TxtMDIG_002")}},
        {"Command1", {Key("Txt_Close")}},
    };
    for (int n = 0; n < Channels; ++n)
        table.push_back({ElementName("Label5", n), {Key("frmSIRA_010")}});
    modulewindow::ApplyCaptions(*this, table);
}

// ResultFilePath is both input and output here: it goes in as the default and is then replaced by
// the stored path. HeaderOn is taken over at this point and not refreshed with later lines.
void frmResults::LoadResultSettings() {
    const results::ResultSettings s = results::ReadResultSettings(recorder_.ResultFilePath);
    ChannelBlocks = s.blocks;
    recorder_.ChannelRecordFlags = s.recordFlags;
    Combo2->setCurrentIndex(s.periodIndex);
    recorder_.ResultFilePath = s.filePath;
    recorder_.HeaderOn = results::ReadResultFileRules().headerOn;
}

// Brings buttons and check boxes in line with ChannelBlocks and the saved marks. The self pointer
// becomes null if the window is deleted during the availability check or while a message is open;
// nothing of the window may be touched after that.
void frmResults::ShowChannelBlocks() {
    const QPointer<frmResults> self(this);
    modBlock::CheckBlockAvaliable(false);
    if (!self)
        return;
    const BlockCatalogueTable& table = blockState().BlockTable;
    for (int n = 0; n < Channels; ++n) {
        showBlockName(n);
        const std::uint8_t block = ChannelBlocks[n];
        // On opening, ReadResultSettings has already replaced inactive blocks by none, so this
        // concerns a block whose Active flag went off since then. BlockCount is compared first to
        // keep the index inside the table. The message counts channels from 1, hence n + 1.
        if (block < BlockCount && !table[block].Active) {
            // The channel keeps its block: the analyser may supply it again.
            prompter().message(Prompter::Icon::None, modMain::DefaultTitle(),
                               resultsText("TxtCpu_012") + u' ' + QString::number(n + 1) + u'\n' +
                                   resultsText("TxtBlk_012"),
                               Prompter::Buttons::Ok);
            if (!self)
                return;
        }
        Check1[n]->setChecked(recorder_.ChannelRecordFlags[n] != 0);
    }
}

void frmResults::showBlockName(int n) {
    btnChannel[n]->setText(blockName(ChannelBlocks[n]));
}

// The check boxes are the live marks; ChannelRecordFlags changes only when settings are loaded and
// when the window unloads, so it cannot be used here.
bool frmResults::ZapisyAktywne() const {
    return std::any_of(Check1.cbegin(), Check1.cend(), [](const QCheckBox* box) { return box->isChecked(); });
}

void frmResults::runPass() {
    // Without an answering analyser the window waits for the link to come back.
    if (!linkState().NoAnswer)
        ReadAndShowChannels();
}

// One pass: each channel with a block is read and shown before the next is asked, since the value
// arrives in the shared Answer. Controls and recording are dealt with only after the last channel,
// so a line is never built from a pass that was cut short.
void frmResults::ReadAndShowChannels() {
    const QPointer<frmResults> self(this);
    const LinkState& link = linkState();
    for (int n = 0; n < Channels; ++n) {
        const std::uint8_t block = ChannelBlocks[n];
        if (block == NoBlock) {
            Label2[n]->setText(QStringLiteral("---"));
            continue;
        }
        // Window events run while the answer is awaited: "File", "Close" and the channel
        // buttons stop the timer, and the pass must not go on behind them.
        if (!Timer1.isActive())
            return;
        modRozkazy::ReadBlockValue(block);
        // A failed read ends the pass: channels before this one show new values, those after it
        // keep their old text, and the reading is not counted.
        if (!self || link.NoAnswer)
            return;
        // A block outside the catalogue has no entry to take decimals from and is shown as a whole
        // number.
        const int decimals =
            BlockCatalogueTable::isEntry(block) ? blockState().BlockTable[block].Decimals : 0;
        Label2[n]->setText(blockvalue::Text(link.Answer, decimals));
    }
    // The test in the loop runs before a read, so a stop during the last read is noticed only
    // here. It also ends the constructor's pass when no channel has a block.
    if (!Timer1.isActive())
        return;
    const bool recording = ZapisyAktywne();
    // The recording controls are visible only while something is marked; a box that was just
    // clicked affects them at the end of the next complete pass.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Label3, Combo2, Command2})
        w->setVisible(recording);
    if (recording)
        AppendResultLine();
}

// Called once for each complete pass with a marked channel, so passes without marks do not count
// towards the period. The file rules are read again for each recorded line, which lets a changed
// size limit work without reopening the window. A marked channel without a block is recorded as
// "---".
void frmResults::AppendResultLine() {
    // Index 2 stands for 5 seconds, so every fifth counted pass is recorded. An index of -1, no
    // selection, is taken as the first period.
    const int period = results::Periods[std::size_t(std::max(0, Combo2->currentIndex()))];
    if (!recorder_.CountReading(period))
        return;
    std::array<results::ChannelReading, Channels> channels;
    for (int n = 0; n < Channels; ++n)
        channels[n] = {Check1[n]->isChecked(), blockName(ChannelBlocks[n]), Label2[n]->text()};
    // The recording file puts "Results recording", or that lines are lost, in the status bar.
    recorder_.AppendResultLine(channels, results::ReadResultFileRules());
    // The recorder may have moved on to a new file when the old one outgrew its limit.
    Text1->setText(recorder_.ResultFilePath);
}

void frmResults::chooseBlock(int n) {
    // A block chosen inside a pass would record the value read for the old block under the name
    // of the new one: the picker waits for the pass, the channel buttons greyed meanwhile.
    sequences::RunUserAction(
        this, "block",
        [this, n] {
            // The action may have waited for a pass to end, and the window may have begun to close
            // in the meantime.
            if (!closing())
                btnChannel_Click(n);
        },
        [this](bool waiting) {
            for (QPushButton* button : btnChannel)
                button->setEnabled(!waiting);
        });
}

// SelectedBlock in the shared block state carries the choice both ways: it is preset with the
// channel's block and read back when the picker has closed. A picker that leaves it alone
// therefore leaves the channel as it was.
void frmResults::btnChannel_Click(int n) {
    BlockState& blocks = blockState();
    blocks.SelectedBlock = ChannelBlocks[n];
    blocks.BlockTable[NoBlock].Active = true;
    const QPointer<frmResults> self(this);
    {
        frmBlock picker(this);
        modulewindow::RunDialog(picker);
    }
    // Tested before ChannelBlocks is written, because the window can be deleted while the dialog
    // runs its own event loop.
    if (!self)
        return;
    ChannelBlocks[n] = blocks.SelectedBlock;
    showBlockName(n);
}

// Stopping the timer keeps new passes away while the dialog is open and makes a pass that is
// waiting for an answer return at its next test.
void frmResults::Command2_Click() {
    Timer1.stop();
    // A reference into recorder_, so assigning to path changes the recording at once. It is valid
    // only as long as the window lives, which is why self is tested before path is used again.
    QString& path = recorder_.ResultFilePath;
    // In this edition a fresh name for the current time is proposed in the same folder. It is
    // stored before the dialog opens and so stays in force when the dialog is cancelled.
    if (appState().Edition == u"kelda")
        path = results::GetFileFolder(path) + results::ResultFileName(recorder_.now());
    Prompter::FileRequest request;
    request.filter = QStringLiteral("(*.csv)|*.csv");
    request.proposedName = modMain::GetLastPathPart(path);
    request.startFolder = results::GetFileFolder(path);
    request.confirmOverwrite = true;
    const QPointer<frmResults> self(this);
    const Prompter::FileChoice choice = prompter().saveFile(request);
    if (!self)
        return;
    // Any other outcome than a chosen file leaves path as it stood before the dialog.
    if (choice.outcome == Prompter::FileOutcome::Chosen && !choice.path.isEmpty()) {
        path = choice.path;
    } else if (choice.outcome == Prompter::FileOutcome::InvalidName) {
        // A name that cannot be a file would end the recording without a word: it is refused.
        prompter().warning(windowTitle(), resultsText("Txt_Results_003") + u'\n' + choice.path);
        if (!self)
            return;
    }
    Text1->setText(path);
    // Chosen, cancelled and refused names all come through here while the window exists; without
    // the restart the channels would stay unread.
    Timer1.start();
}

// Collects the state from where it is live: blocks from ChannelBlocks, marks from the boxes, the
// period from the list and the path from the recorder, which may differ from the one loaded after
// a rotation or a new choice.
void frmResults::unload() {
    results::ResultSettings s;
    s.blocks = ChannelBlocks;
    for (int n = 0; n < Channels; ++n)
        s.recordFlags[n] = Check1[n]->isChecked() ? 1 : 0;
    recorder_.ChannelRecordFlags = s.recordFlags;
    s.periodIndex = Combo2->currentIndex();
    s.filePath = recorder_.ResultFilePath;
    results::SaveResultSettings(s);
    modMain::EndFormSession(true);
}
