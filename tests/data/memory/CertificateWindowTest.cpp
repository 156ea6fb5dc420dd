// The certificate window offscreen against the simulated analyser: its module list and the sensor
// rows with their save.
#include "CertificateFixture.h"

#include <QTest>

namespace {

using certificate::FormatDayNumber;

// Covers all four kinds of module at once, and both ways of filling the rows: on opening or
// choosing a module, and by the refresh at the end.
TEST_F(CertificateWindow, ListsTheModulesAndShowsTheRowsOfTheChosenOne) {
    placeIr(1);
    placeElectrochemical(2);
    placeMultiSensor(3);
    open();
    EXPECT_EQ(window->windowTitle(), "Zapis pamieci FlashEE dla certyfikatow");
    // Opening announces the electrochemical module with a box of its own, so this is not an error.
    EXPECT_EQ(boxTexts(), QStringList{"Elch"});
    const char* const serials[] = {"12345678", "19000123", "22000456", "23000789"};
    const char* const firmware[] = {"14.3.9", "2.7", "1.4", "3.2"};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(window->lblSerialNo[slot]->text(), serials[slot]);
        EXPECT_EQ(window->lblFirmware[slot]->text(), firmware[slot]);
    }
    EXPECT_EQ(window->lblSensor[3]->text(), "ZuveVodav");
    EXPECT_EQ(window->cmbModule->count(), 4);
    EXPECT_EQ(window->SelectedSlot(), 0);
    EXPECT_TRUE(window->ListReady());
    EXPECT_FALSE(coreState().Busy);

    // The main unit's three sensors.
    const char* const labels[] = {"4. O2", "2. Tox1", "3. Tox2"};
    const char* const types[] = {"O2-A2", "CO-AF", "NO-AE"};
    const char* const rowSerials[] = {"21000001", "21000002", "12345"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(window->lblSensChannel[row]->isVisibleTo(window.get()));
        EXPECT_EQ(window->lblSensChannel[row]->text(), labels[row]);
        EXPECT_EQ(window->cmbSensType[row]->currentText(), types[row]);
        EXPECT_EQ(window->txtSensSerialNo[row]->text(), rowSerials[row]);
        EXPECT_EQ(window->txtSensWarranty[row]->text(), FormatDayNumber(45000));
    }
    // The same eight types that OfferedSensorTypes() gives, not the whole table.
    EXPECT_EQ(window->cmbSensType[0]->count(), 8);
    // Rows beyond the chosen module's entries are hidden, not just emptied.
    for (int row = 3; row < frmCertificate::ShownRows; ++row)
        EXPECT_FALSE(window->lblSensChannel[row]->isVisibleTo(window.get()));

    // The multi-sensor module's: none values show "---".
    chooseModule(3);
    EXPECT_EQ(window->lblSensChannel[0]->text(), "5. O2");
    EXPECT_EQ(window->cmbSensType[0]->currentText(), "O2-A2");
    EXPECT_EQ(window->txtSensSerialNo[0]->text(), "---");
    EXPECT_EQ(window->txtSensWarranty[0]->text(), "---");
    EXPECT_EQ(window->cmbSensType[2]->currentText(), "NO2-AE");

    // The IR module's one row, from cells 802..812.
    chooseModule(1);
    EXPECT_EQ(window->lblSensChannel[0]->text(), "0. Sens IR");
    EXPECT_EQ(window->cmbSensType[0]->currentText(), "---");
    EXPECT_EQ(window->txtSensSerialNo[0]->text(), "19000123");
    EXPECT_EQ(window->txtSensWarranty[0]->text(), FormatDayNumber(45366));
    EXPECT_FALSE(window->lblSensChannel[1]->isVisibleTo(window.get()));

    // A refresh reads the module serials and the three streams at the main unit.
    prompts.replies = {Prompter::Reply::Ok};
    window->btnRefresh->click();
    QList<int> streamCells;
    for (const QByteArray& f : framesOf(17)) {
        const int cell = std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8;
        // Cell 3 holds a module's serial number and is read at every module's address. Everything
        // else must be read at address 0, since the main unit keeps the sensor data of the other
        // modules too.
        if (cell != 3) {
            EXPECT_EQ(std::uint8_t(f.at(1)), 0) << cell;
            streamCells << cell;
        }
    }
    // Each stream is 11 cells, or 44 bytes. The first and the last overlap, so cells 775 to 779
    // are read twice.
    EXPECT_EQ(streamCells, range(769, 779) + range(802, 812) + range(775, 785));
}

TEST_F(CertificateWindow, OtherKindsAndNoAnswerAnnounceThemselves) {
    // Type 48 belongs to none of the kinds the certificate knows.
    placeModule(2, 48); // a temperature module
    open();
    EXPECT_EQ(boxTexts(), QStringList{"Dziwna plytka w slocie #2"});
    prompts.shown.clear();
    // From here nothing answers. The strange module is still announced, so that box rests on the
    // module table and not on a reply.
    bus.faults().silent = true;
    window->btnRefresh->click();
    EXPECT_EQ(window->lblSerialNo[0]->text(), "err");
    // After a failed read the rows show the none values, so old data cannot be taken for the
    // device's.
    EXPECT_EQ(window->txtSensSerialNo[0]->text(), "---");
    EXPECT_EQ(window->txtSensWarranty[0]->text(), "---");
    EXPECT_EQ(window->cmbSensType[0]->currentText(), "---");
    EXPECT_EQ(boxTexts(),
              (QStringList{"Dziwna plytka w slocie #2", "Uwaga! Brak polaczenia z urzadzeniem!"}));
}

// Each of the three entries is written whole, seven bytes in the order type, date, serial, whether
// or not the user changed it: 21 writes in all.
TEST_F(CertificateWindow, SaveWritesTypeTodayAndSerialOfEveryEntryWithoutAStore) {
    open();
    typeRow(0, 2, "12345678");
    // An empty sensor is saved too: type and serial become 255, but today's date is written all
    // the same, as 40 and 160 at cell 773.
    typeRow(1, 255, "---");
    typeRow(2, 6, " 7 ");
    window->txtSensWarranty[0]->setText("1999-01-01"); // the date written is today's, whatever this shows
    window->btnSensorSave->click();
    const QList<std::array<int, 3>> expected = {
        {769, 0, 2},   {770, 1, 40},  {770, 2, 160}, {770, 3, 78},  {771, 0, 97},  {771, 1, 188},
        {771, 2, 0},   {771, 3, 255}, {773, 0, 40},  {773, 1, 160}, {773, 2, 255}, {773, 3, 255},
        {774, 0, 255}, {774, 1, 255}, {774, 2, 6},   {775, 3, 40},  {776, 0, 160}, {776, 1, 7},
        {776, 2, 0},   {776, 3, 0},   {777, 0, 0}};
    EXPECT_EQ(byteWrites(), expected);
    // The frame in full: command 16, address 0, cell 769 as 1 and 3, byte 0, value 2, then two
    // zeros.
    EXPECT_EQ(framesOf(16).first(), bytes({16, 0, 1, 3, 0, 2, 0, 0}));
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_TRUE(prompts.shown.isEmpty()) << boxTexts().join('|').toStdString();
    // The refresh shows what the main unit now holds.
    EXPECT_EQ(window->txtSensSerialNo[0]->text(), "12345678");
    EXPECT_EQ(window->txtSensWarranty[0]->text(), "2012-04-03");
    EXPECT_EQ(window->cmbSensType[2]->currentText(), "H2S-AE");
    EXPECT_FALSE(coreState().Busy);
}

// The entry's place follows the slot, three cells each. The write order stays type, date, serial
// even though the serial lies in the lower cells, running from byte 3 of cell 808 into cell 809.
TEST_F(CertificateWindow, AnIrModuleInSlot3KeepsItsEntryAt808To811) {
    placeIr(3);
    open();
    chooseModule(3);
    typeRow(0, 0, "305419896"); // 0x12345678
    window->btnSensorSave->click();
    const QList<std::array<int, 3>> expected = {{810, 1, 0},    {811, 0, 40},   {811, 1, 160}, {808, 3, 0x78},
                                                {809, 0, 0x56}, {809, 1, 0x34}, {809, 2, 0x12}};
    EXPECT_EQ(byteWrites(), expected);
}

// All rows are checked before the first byte goes out, so an error in the last row must not leave
// the first two saved.
TEST_F(CertificateWindow, ARefusedRowSendsNothingAndKeepsWhatWasTyped) {
    open();
    struct Typed {
        int row;
        const char* serial;
        bool noType;
    };
    for (const Typed& t : {Typed{0, "abc", false}, Typed{1, "4294967295", false}, Typed{2, "", false},
                           Typed{1, "2147483648", false}, Typed{2, "-3", false}, Typed{1, "5", true}}) {
        // Every pass starts from three valid rows, because the window keeps the bad text of the
        // pass before.
        typeRow(0, 0, "1");
        typeRow(1, 1, "2");
        typeRow(2, 3, "3");
        window->txtSensSerialNo[t.row]->setText(QString::fromLatin1(t.serial));
        // Index -1 selects nothing, which is not the same as the "---" type, a valid choice with
        // code 255.
        if (t.noType)
            window->cmbSensType[t.row]->setCurrentIndex(-1);
        bus.clearReceived();
        prompts.shown.clear();
        window->btnSensorSave->click();
        EXPECT_TRUE(frames().isEmpty()) << t.serial;
        ASSERT_EQ(prompts.shown.size(), 1) << t.serial;
        EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Warning);
        // The message carries the row's channel label, so the user can find the row to correct.
        EXPECT_TRUE(prompts.shown.first().text.contains(window->lblSensChannel[t.row]->text())) << t.serial;
        EXPECT_EQ(window->txtSensSerialNo[t.row]->text(), t.serial);
        EXPECT_FALSE(coreState().Busy);
    }
}

// Cell 776, byte 3 is the third serial byte of Tox2 and also the type of the multi-sensor module's
// O2. Whichever module is saved, the other's value is overwritten, so the question has to come
// before the first write.
TEST_F(CertificateWindow, TheByteSharedByTox2AndTheMultiSensorsO2IsWrittenOnlyAfterAQuestion) {
    placeMultiSensor(2);
    open();
    // Saving the main unit's entries with a multi-sensor module present asks first; No sends nothing.
    prompts.replies = {Prompter::Reply::No};
    window->btnSensorSave->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Question);
    EXPECT_EQ(prompts.shown.first().buttons, Prompter::Buttons::YesNo);
    EXPECT_TRUE(prompts.shown.first().text.contains("komorka 776, bajt 3"));
    EXPECT_TRUE(frames().isEmpty());
    // So does the multi-sensor module's; Yes writes.
    chooseModule(2);
    prompts.shown.clear();
    prompts.replies = {Prompter::Reply::Yes};
    window->btnSensorSave->click();
    ASSERT_GE(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Question);
    // Three entries of seven bytes. The shared byte is the very first one, as it is the type of
    // the first entry, here 0 for O2-A2.
    ASSERT_EQ(byteWrites().size(), 21);
    EXPECT_EQ(byteWrites().first(), (std::array<int, 3>{776, 3, 0}));
    // An IR module shares nothing: no question.
    window.reset();
    linkState().ModuleTable[0][2] = {255, 255, 255};
    placeIr(1);
    open();
    chooseModule(1);
    prompts.shown.clear();
    window->btnSensorSave->click();
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(byteWrites().size(), 7);
}

// A save is not undone: the bytes before the failing one stay written, so the message must tell
// exactly where it stopped.
TEST_F(CertificateWindow, AnUnansweredWriteStopsTheSaveAndNamesTheEntry) {
    open();
    // Cell 773 holds Tox1's date and the start of its serial, so the failure falls in the middle
    // of an entry.
    bus.module(0).silentCells = {773};
    window->btnSensorSave->click();
    const QList<std::array<int, 3>> writes = byteWrites();
    // The seven bytes of O2 and Tox1's type at cell 771 make 8. The same byte is then sent three
    // times, and nothing follows once the tries are used up.
    ASSERT_EQ(writes.size(), 8 + 3); // O2, Tox1's type, then three tries of its date
    EXPECT_EQ(writes.last(), (std::array<int, 3>{773, 0, 40}));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Error);
    EXPECT_TRUE(prompts.shown.first().text.contains("2. Tox1 (komorka 773, bajt 0)"))
        << prompts.shown.first().text.toStdString();
}

// An electrochemical module can be chosen in the list but has no entries, so saving ends in a
// warning instead of passing silently.
TEST_F(CertificateWindow, AModuleWithoutSensorDataIsNotSaved) {
    placeElectrochemical(2);
    open();
    chooseModule(2);
    prompts.shown.clear();
    window->btnSensorSave->click();
    EXPECT_TRUE(framesOf(16).isEmpty());
    ASSERT_GE(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompts.shown.first().text, "Nierozpoznany typ modulu w slocie #2");
}

// The table and the rows take turns in the window. A click on the table brings the rows back and
// reads them anew.
TEST_F(CertificateWindow, SensorInfoShowsTheTableOverTheRowsUntilClicked) {
    open();
    window->btnSensorInfo->click();
    EXPECT_TRUE(window->frmSensorInfo->isVisible());
    EXPECT_FALSE(window->frmSensorData->isVisible());
    EXPECT_TRUE(window->lblSensorInfo->text().startsWith("LP. Kod Nazwa"));
    // H2S-AE is the eighth offered type, so its number in the list is 8 while its code is 6.
    EXPECT_TRUE(window->lblSensorInfo->text().contains("8.  6   H2S-AE on        2  "));
    QTest::mouseClick(window->lblSensorInfo, Qt::LeftButton);
    EXPECT_FALSE(window->frmSensorInfo->isVisible());
    EXPECT_TRUE(window->frmSensorData->isVisible());
    EXPECT_FALSE(framesOf(17).isEmpty()); // refreshed
}

// The window can be closed only when no transfer is running. A refused close must also leave
// factory mode on, since the window is still in use.
TEST_F(CertificateWindow, ClosingIsRefusedWhileBusyAndEndsFactoryMode) {
    open();
    // Changed before the close to show that both settings are stored by it, the ticked box as "1".
    window->chkOver->setChecked(true);
    window->txtDirSelect->setText(dataPath("elsewhere"));
    coreState().Busy = true;
    window->btnCancel->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(coreState().FactoryMode);
    coreState().Busy = false;
    window->btnCancel->click();
    EXPECT_FALSE(window->isVisible());
    // Factory mode was switched on by the fixture, so it is the close that ends it.
    EXPECT_FALSE(coreState().FactoryMode);
    EXPECT_EQ(modMain::ReadIniValue("Certificate", "Over", ""), "1");
    EXPECT_EQ(modMain::ReadIniValue("Certificate", "DirInit", ""), dataPath("elsewhere"));
}

} // namespace
