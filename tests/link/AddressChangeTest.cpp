// Moving the connected analyser to a free RS485 address, logic and dialog.
#include "DetectionFixture.h"

#include "link/AddressChange.h"
#include "link/Detection.h"
#include "link/diaChangeAddress.h"

#include <QComboBox>
#include <QPushButton>

// Drives ChangeRs485Address and the address dialog against simulated analysers, and checks both
// the frames sent and the link state left behind. An address is chosen by its 0-based place in the
// ChangeAddressItems list, so index 8 means address 9. SetUp connects first and then clears the
// recorded frames, so that a test sees only what the change itself sends.
class AddressChange : public DetectionFixture {
protected:
    // Analysers at 2 (the connected one) and 4, detected.
    void SetUp() override {
        DetectionFixture::SetUp();
        bus.module(0).type = 255;
        busAnalyser(2);
        busAnalyser(4);
        LinkState& s = linkState();
        // Mode and address must be set before NawiazKontakt, which leaves DeviceAddress at 16
        // times the address: 2 * 16 = 32 here, 9 * 16 = 144 after the move.
        s.Rs485Mode = true;
        s.Rs485Address = 2;
        modMain::NawiazKontakt();
        ASSERT_EQ(s.DeviceAddress, 32);
        bus.clearReceived();
    }
};

TEST_F(AddressChange, ItemsNameThePresentDevicesAndMarkTheFreeAddresses) {
    const QStringList items = modMain::ChangeAddressItems();
    // One entry for each address from 1 to 15, so item n - 1 belongs to address n.
    ASSERT_EQ(items.size(), 15);
    EXPECT_EQ(items[0], "1. ---");
    EXPECT_EQ(items[1], "2. Orvix III, 14.2.1");
    EXPECT_EQ(items[14], "15. ---");
}

TEST_F(AddressChange, FromAddress2To9WritesChecksStoresAndFollows) {
    const auto result = modMain::ChangeRs485Address(modMain::ChangeAddressItems(), 8);
    EXPECT_EQ(result, modMain::AddressChangeResult::Changed);
    // The order matters: command 16 writes 144 to cell 5 while still speaking to the old address
    // 32, command 17 reads that cell back, and only then does command 0 go out.
    EXPECT_EQ(frames(),
              (QList<QByteArray>{bytes({16, 32, 5, 0, 3, 144, 0, 0}), bytes({17, 32, 5, 0, 0, 0, 0, 0}),
                                 bytes({0, 32, 0, 0, 0, 0, 0, 0})}));
    const LinkState& s = linkState();
    EXPECT_EQ(s.Rs485Address, 9);
    EXPECT_EQ(s.DeviceAddress, 144);
    EXPECT_FALSE(s.SkipDetection);
    // The analyser now answers at 9, and the next connection detects again.
    bus.clearReceived();
    modMain::NawiazKontakt();
    EXPECT_FALSE(framesWithCommand(9).isEmpty());
    EXPECT_EQ(s.ModuleTable[9][0][0], 230);
    EXPECT_EQ(s.ModuleTable[2][0][0], 255);
}

TEST_F(AddressChange, AnOccupiedAddressIsRefusedBeforeAnythingIsSent) {
    EXPECT_EQ(modMain::ChangeRs485Address(modMain::ChangeAddressItems(), 3),
              modMain::AddressChangeResult::Occupied);
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(linkState().Rs485Address, 2);
}

TEST_F(AddressChange, AWriteThatDoesNotReadBackIsNotStored) {
    // The write is answered with its own frame, so it looks accepted; nullopt leaves the read-back
    // to the simulated analyser, whose cell was never changed.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        // The cell keeps its old address whatever is written.
        if (std::uint8_t(frame.at(0)) == 16)
            return frame;
        return std::nullopt;
    };
    EXPECT_EQ(modMain::ChangeRs485Address(modMain::ChangeAddressItems(), 8),
              modMain::AddressChangeResult::NotWritten);
    // Command 0 follows only a matching read-back, so its absence shows that the change stopped
    // before that step.
    EXPECT_TRUE(framesWithCommand(0).isEmpty());
    EXPECT_EQ(linkState().Rs485Address, 2);
}

TEST_F(AddressChange, AnUnansweredLinkIsReconnectedWithoutDetection) {
    // With NoAnswer set beforehand the address still moves to 9, but no identify frame (command 9)
    // goes out.
    linkState().NoAnswer = true;
    modMain::ChangeRs485Address(modMain::ChangeAddressItems(), 8);
    EXPECT_TRUE(framesWithCommand(9).isEmpty());
    EXPECT_EQ(linkState().Rs485Address, 9);
}

TEST_F(AddressChange, DialogRefusesAnOccupiedAddressAndChangesToAFreeOne) {
    diaChangeAddress dialog;
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OK"));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(combo->count(), 15);
    EXPECT_EQ(combo->currentIndex(), 1);

    // Index 3 is address 4, held by the second analyser, so the selection must fall back to the
    // connected address at index 1.
    combo->setCurrentIndex(3);
    ok->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "Selected address is already occupied!");
    EXPECT_EQ(prompts.shown[0].title, "Change address");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_FALSE(dialog.AddressChanged);

    combo->setCurrentIndex(8);
    ok->click();
    EXPECT_TRUE(dialog.AddressChanged);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
