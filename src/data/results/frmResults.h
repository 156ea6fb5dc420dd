#pragma once

#include "data/common/PollingDialog.h"
#include "data/results/ResultSettings.h"
#include "data/results/ResultsRecorder.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The live results: once a second the values of up to ten measurement blocks, one command 11
// each, and a recording of the marked channels at the chosen period. Opened modal (modeless
// beside the frame log) in a window session, which it ends when it goes.
class frmResults : public PollingDialog {
    Q_OBJECT
public:
    // Shows the window in the style of the window sessions; the window goes when it closes.
    static void Open(QWidget* parent);

    explicit frmResults(QWidget* parent = nullptr, results::ResultsRecorder::Clock clock = {});

    // True when at least one channel is marked for recording.
    bool ZapisyAktywne() const;
    // The block picker for channel n ("none" offered).
    void btnChannel_Click(int n);
    // A channel button: the picker now, or once the running pass has ended.
    void chooseBlock(int n);
    // "File": another recording file through the save dialog.
    void Command2_Click();

    std::uint8_t channelBlock(int n) const { return ChannelBlocks[std::size_t(n)]; }
    const results::ResultsRecorder& recorder() const { return recorder_; }

protected:
    void runPass() override;
    void unload() override;

private:
    void ApplyLanguage();
    void LoadResultSettings();
    void ShowChannelBlocks();
    void showBlockName(int n);
    void ReadAndShowChannels();
    void AppendResultLine();

    std::array<std::uint8_t, results::Channels> ChannelBlocks;
    results::ResultsRecorder recorder_;

    std::array<QPushButton*, results::Channels> btnChannel{};
    std::array<QLabel*, results::Channels> Label2{};
    std::array<QCheckBox*, results::Channels> Check1{};
    std::array<QLabel*, results::Channels> Label5{};
    QLabel* Label3 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
};
