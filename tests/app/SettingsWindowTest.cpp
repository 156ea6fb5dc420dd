// The connection settings window: its lists worked out without a window, and the window
// against the simulated analyser (serial line, RS485 bus, TCP and UDP discovery on 127.0.0.1).
#include "link/DetectionFixture.h"

#include "SimDiscovery.h"
#include "SimTcpServer.h"
#include "app/AppStartup.h"
#include "app/MDIGlowne.h"
#include "app/frmSettings.h"
#include "common/EnglishTexts.h"
#include "common/FileFixtures.h"
#include "common/ProgramFont.h"
#include "core/DialogOpener.h"
#include "core/SettingsFile.h"
#include "core/Waits.h"
#include "link/Detection.h"
#include "link/DeviceIdentity.h"
#include "link/NetworkDiscovery.h"
#include "link/Transport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

using connectionSettings::LanguageEntry;

// Writes an entry as marker, slash, text, so {"gb", "English (GB)"} reads gb/English (GB) and both
// compared fields show.
inline void PrintTo(const LanguageEntry& e, std::ostream* out) {
    *out << e.marker.toStdString() << '/' << e.text.toStdString();
}

// A language file as the program reads it: UTF-16LE with a byte-order mark, CR LF lines.
QByteArray languageFile(const QStringList& entries) {
    // The encoder writes the byte-order mark ahead of its first output only, so each call makes
    // its own encoder and each file starts with exactly one mark.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // The closing "End" line is added here, so callers pass only their "key || text" entries. An
    // empty list still gives a well-formed file: a blank line followed by "End".
    return encoder(entries.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nEnd\r\n"));
}

// The marker is what stands between "slang_" and the first dot, in lower case: "slang_DE.lng"
// gives de and "slang_pt.br.lng" gives pt. Left out are the default file, names without the prefix
// or with nothing after it, and a marker with a space in it. The expected list is also in marker
// order, which the files are not written in.
TEST(SettingsLists, LanguageFilesOfTheDataFolder) {
    QTemporaryDir folder;
    for (const char* name : {"slang_default.lng", "slang_gb.lng", "slang_DE.lng", "slang_pt.br.lng",
                             "notes.txt", "nomarker.lng", "slang_.lng", "slang_x y.lng"})
        writeTestFile(folder.filePath(QString::fromLatin1(name)), languageFile({}));
    resetAppState();
    // Only gb has a name among the texts, so it alone gets the "name (MARKER)" form; de and pt
    // fall back to the bare marker.
    appState().TextDictionary.insert(QStringLiteral("gb"), QStringLiteral("English"));

    const QList<LanguageEntry> expected{{"de", "de"}, {"gb", "English (GB)"}, {"pt", "pt"}};
    EXPECT_EQ(connectionSettings::LanguageEntries(folder.path()), expected);
    // A folder that does not exist gives an empty list, the same as one without language files.
    EXPECT_TRUE(connectionSettings::LanguageEntries(folder.filePath("missing")).isEmpty());
    resetAppState();
}

// This undoes the item text of the language list: the last bracketed part, in lower case, is the
// marker, so "Chinese (simplified) (CN)" gives cn and not simplified. An item without a complete
// bracket pair comes back whole, which is what makes the bare "de" work.
TEST(SettingsLists, MarkerOfALanguageItem) {
    const std::pair<const char*, const char*> cases[] = {
        {"English (GB)", "gb"},   {"de", "de"}, {"Chinese (simplified) (CN)", "cn"}, {"Deutsch (De)", "de"},
        {"broken (", "broken ("},
    };
    for (const auto& [item, marker] : cases)
        EXPECT_EQ(connectionSettings::MarkerOfLanguageItem(QString::fromUtf8(item)),
                  QString::fromLatin1(marker))
            << item;
}

// Only a path is appended, and at the end, so the listed ports keep their rows. A bare name adds
// no row, whether it is listed already or unknown, and neither does an empty choice.
TEST(SettingsLists, PortChoicesAddTheChosenPathOnly) {
    const QStringList listed{"ttyS0", "ttyUSB0"};
    const std::pair<const char*, QStringList> cases[] = {
        {"/dev/pts/3", {"ttyS0", "ttyUSB0", "/dev/pts/3"}},
        {"ttyUSB0", listed},
        {"ttyACM5", listed}, // an unknown name gives way to the first listed port when connecting
        {"", listed},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(connectionSettings::PortChoices(listed, QString::fromLatin1(chosen)), expected) << chosen;
}

// The list has a row for each address 1 to 15, present or not, so device d stands in row d - 1.
// Its position counts present devices only: with 3 and 7 on the bus, device 3 gets 0, device 7
// gets 1 and the others -1.
TEST(SettingsLists, DeviceItemsNameThePresentDevicesAndTheirPlaceInTheMainBox) {
    resetLinkState();
    resetDeviceStatus();
    LinkState& s = linkState();
    s.ModuleTable[3][0] = {230, 0, 0};
    s.ModuleTable[5][0] = {0, 0, 0}; // type 0 is no device
    s.ModuleTable[7][0] = {245, 0, 1};
    s.ModuleVersionText[3][0] = QStringLiteral("14.2.1");
    const QList<connectionSettings::DeviceItem> items = connectionSettings::DeviceItems();
    ASSERT_EQ(items.size(), 15);
    for (int d = 1; d <= 15; ++d) {
        const auto& item = items.at(d - 1);
        if (d == 3 || d == 7) {
            // The expected name comes from the same function the program uses, so the test fixes
            // the numbering and the choice of rows, not the wording of module names.
            EXPECT_EQ(item.text,
                      QStringLiteral("%1. ").arg(d) +
                          modMain::GetModuleName(s.ModuleTable[d][0][0], 0, std::uint8_t(d), 0, true));
        } else {
            EXPECT_EQ(item.text, QStringLiteral("%1. ---").arg(d));
        }
    }
    // Row 2 is device 3, the only one given a version text; the version follows the name after a
    // comma.
    EXPECT_TRUE(items.at(2).text.endsWith(", 14.2.1")) << items.at(2).text.toStdString();
    EXPECT_EQ(items.at(2).position, 0);
    EXPECT_EQ(items.at(6).position, 1);
    // Row 4 is device 5: its table entry was written, but with type 0, so it has no place in the
    // main window's box.
    EXPECT_EQ(items.at(4).position, -1);
    resetLinkState();
    resetDeviceStatus();
}

} // namespace

// The settings window beside the main window, on the simulated analyser.
class SettingsWindow : public DetectionFixture {
protected:
    // The base fixture goes first because the settings made here build on the state it prepares.
    // Folders, language marker and texts are in place before the main window is built. The
    // responder listens on port 0, which lets the system pick a free port; open() then passes the
    // real number to the window.
    void SetUp() override {
        DetectionFixture::SetUp();
        appState().DataFolder = dataFolder.path();
        appState().ProgramFolder = programFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        appState().Lang.SetMarker(QStringLiteral("gb"));
        LoadEnglishTexts();
        main = std::make_unique<MDIGlowne>();
        ASSERT_TRUE(responder.listen(0)) << responder.errorString().toStdString();
    }
    // The windows go before the base fixture takes its state down. Left to the member destructors
    // they would live past that point, since those run only after TearDown.
    void TearDown() override {
        window.reset();
        main.reset();
        DetectionFixture::TearDown();
    }

    // Builds and shows a settings window whose discovery talks to the local responder. A second
    // call in one test replaces the window, so pointers got earlier from control() belong to a
    // destroyed window and must be fetched again.
    frmSettings& open() {
        window = std::make_unique<frmSettings>();
        NetworkDiscovery::Settings& d = window->discovery().settings;
        // These settings must be changed before a search starts; the default target is the
        // broadcast address, which would send the packets out of the test machine.
        d.targetAddress = QStringLiteral("127.0.0.1");
        d.targetPort = responder.port();
        d.bindAddress = QHostAddress(QHostAddress::LocalHost);
        // Port 0 lets the system choose the local port, so a port already in use on the machine
        // cannot fail the test.
        d.localPort = 0;
        d.tickMs = 20;
        window->show();
        // Without serial ports in the test machine the port search says so.
        prompts.shown.clear();
        return *window;
    }
    // Finds a control by its object name and its type; a right name with a wrong type counts as
    // missing. The check is an EXPECT because an ASSERT does not compile in a function that
    // returns a value.
    template <typename T> T* control(const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Searches as a user would, then waits for the search to finish. The ASSERT leaves only this
    // helper: after a timeout the calling test goes on with its next line.
    void discover() {
        control<QPushButton>("btnDiscover")->click();
        ASSERT_TRUE(modMain::WaitUntil([this] { return !window->discovery().isRunning(); },
                                       std::chrono::seconds(30)));
    }
    QStringList listed() const {
        QStringList out;
        auto* list = control<QListWidget>("lstOrvix");
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    // Counts the identify frames (command 9) sent to one device. The address byte is 16 times the
    // device number, so device 3 is 48 and device 7 is 112. The cast matters from device 8 on,
    // where 128 and above would read as negative in a signed char.
    int identifiesOfDevice(int device) const {
        int n = 0;
        for (const QByteArray& f : framesWithCommand(9))
            n += std::uint8_t(f.at(1)) == 16 * device ? 1 : 0;
        return n;
    }

    // The tests put the language files to be listed here, and the settings file belongs here too;
    // the texts that get loaded come from programFolder.
    QTemporaryDir dataFolder;
    QTemporaryDir programFolder;
    sim::SimDiscovery responder;
    std::unique_ptr<MDIGlowne> main;
    std::unique_ptr<frmSettings> window;
};

// Of the three replies only the complete one may reach the list; the short one and the foreign
// packet are dropped without a message box.
TEST_F(SettingsWindow, DiscoveryListsTheRepliesAndSaysWhenNothingAnswers) {
    responder.replies = {sim::SimDiscovery::reply(12345678, QHostAddress("192.168.1.20")),
                         sim::SimDiscovery::shortReply(), sim::SimDiscovery::foreignPacket()};
    open();
    auto* discoverButton = control<QPushButton>("btnDiscover");
    EXPECT_FALSE(discoverButton->isEnabled()) << "serial communication is chosen";
    control<QRadioButton>("Option1_1")->click();
    EXPECT_EQ(linkState().LinkType, 1);
    ASSERT_TRUE(discoverButton->isEnabled());

    discover();
    EXPECT_EQ(listed(), QStringList{" 12345678 - 192.168.1.20"});
    EXPECT_EQ(control<QListWidget>("lstOrvix")->currentRow(), 0);
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 5);
    EXPECT_TRUE(discoverButton->isEnabled());

    // Nobody answers: the list empties and the link counts as silent.
    responder.replies.clear();
    // Cleared first, so that the true expected below can only come from the search that finds
    // nobody.
    linkState().NoAnswer = false;
    discover();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_TRUE(discoverButton->isEnabled());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// Sends 50 analysers more than the list may hold, each reply twice. The row count checks the
// bound, the set size checks that no row repeats, and the socket must be closed once the search is
// over.
TEST_F(SettingsWindow, AFloodOfRepliesFillsTheListOnceEachUpToItsBound) {
    responder.replies.clear();
    for (int i = 0; i < NetworkDiscovery::MaxAnalysers + 50; ++i) {
        const QByteArray reply = sim::SimDiscovery::reply(quint32(i), QHostAddress(quint32(0x0A000000 + i)));
        responder.replies << reply << reply;
    }
    responder.burst = 32;
    open();
    // Replaces the 20 ms set by open(), before the search starts: the longer tick leaves time for
    // the bursts to arrive.
    window->discovery().settings.tickMs = 200;
    control<QRadioButton>("Option1_1")->click();
    discover();
    const QStringList rows = listed();
    EXPECT_EQ(rows.size(), NetworkDiscovery::MaxAnalysers);
    EXPECT_EQ(rows, window->discovery().listItems());
    EXPECT_EQ(QSet<QString>(rows.cbegin(), rows.cend()).size(), rows.size());
    EXPECT_FALSE(window->discovery().socketOpen());
}

// The TCP server and the serial line lead to the same simulated bus, so what tells the two ways
// apart is simLine->written: empty after the network connection, filled after the serial one.
TEST_F(SettingsWindow, OkConnectsToTheFoundAnalyserAndSerialOkLeavesTheNetwork) {
    sim::SimTcpServer server(bus);
    ASSERT_TRUE(server.listen(0)) << server.errorString().toStdString();
    LinkState& s = linkState();
    // The server's port is picked by the system, so the link has to be told it before OK connects.
    s.TcpRemotePort = server.port();
    responder.replies = {sim::SimDiscovery::reply(12345678, QHostAddress(QHostAddress::LocalHost))};
    open();
    control<QRadioButton>("Option1_1")->click();
    discover();
    ASSERT_EQ(listed(), QStringList{" 12345678 - 127.0.0.1"});

    control<QPushButton>("Command1")->click();
    EXPECT_EQ(s.TcpHost, "127.0.0.1");
    EXPECT_EQ(s.TcpSerial, " 12345678");
    EXPECT_TRUE(s.TcpMode);
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_FALSE(s.NoAnswer);
    EXPECT_EQ(s.ModuleTable[0][0][0], 230);
    EXPECT_TRUE(simLine->written.isEmpty()) << "every command went over TCP";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);

    // Serial communication chosen again: the commands take the serial line.
    open();
    // The new window starts on serial communication although the link is still in TCP mode, so OK
    // alone is enough to leave the network.
    ASSERT_TRUE(control<QRadioButton>("Option1_0")->isChecked());
    control<QPushButton>("Command1")->click();
    EXPECT_FALSE(s.TcpMode);
    EXPECT_EQ(s.LinkType, 0);
    EXPECT_FALSE(s.NoAnswer);
    EXPECT_FALSE(simLine->written.isEmpty());
    EXPECT_FALSE(window->isVisible());
}

// Three tries in the same window: a port that will not open, a port that opens on a silent bus,
// and a working one. Only the last closes the window; after the others it must be enabled again
// for the next try.
TEST_F(SettingsWindow, SerialOkStaysOpenWhileThePortFailsOrNothingAnswers) {
    open();
    ASSERT_EQ(control<QComboBox>("cboCOMM")->currentText(), "/dev/sim0");

    simLine->failOpen(QStringLiteral("Device or resource busy"));
    control<QPushButton>("Command1")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().title, "Port /dev/sim0");
    EXPECT_EQ(prompts.shown.first().text,
              "The serial port cannot be opened.\nPort /dev/sim0: Device or resource busy");
    // With the port closed nothing may be sent, so the failed opening ends the attempt before
    // detection.
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isEnabled());

    // An empty text takes the opening error back, so the next failure is the silence of the bus
    // alone.
    simLine->failOpen(QString());
    bus.faults().silent = true;
    prompts.shown.clear();
    control<QPushButton>("Command1")->click();
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_TRUE(
        boxTexts().contains("No device answers. Check the cable, the serial port and the RS485 setting."))
        << boxTexts().join('|').toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isEnabled());

    bus.faults().silent = false;
    control<QPushButton>("Command1")->click();
    EXPECT_FALSE(linkState().NoAnswer);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SettingsWindow, ChoosingAPortClosesTheLineAndShowsThePort) {
    // The line has to be open beforehand, or the closing expected at the end would prove nothing.
    ASSERT_TRUE(modMain::OpenSerialPort(false));
    open();
    auto* ports = control<QComboBox>("cboCOMM");
    ASSERT_GE(ports->count(), 2);
    const int current = ports->findText("/dev/sim0");
    ASSERT_EQ(ports->currentIndex(), current);

    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the tests
    // emit it themselves.
    emit ports->activated(current);
    EXPECT_TRUE(simLine->isOpen()) << "the same port is left alone";

    // Row 0 has to be a port other than /dev/sim0; choosing the same one leaves the line open, as
    // the step before shows.
    ports->setCurrentIndex(0);
    emit ports->activated(0);
    EXPECT_FALSE(simLine->isOpen());
    EXPECT_EQ(linkState().ComPort, ports->itemText(0));
    EXPECT_EQ(main->panel("online")->text(), "COM: " + ports->itemText(0) + "  @ 115200,N,8,1");
}

// Follows the box through tick, untick and tick again: each tick scans the bus, and the untick
// only switches the mode and the visible controls.
TEST_F(SettingsWindow, TickingRs485DetectsTheBusEachTimeItIsTicked) {
    bus.module(0).type = 255;
    busAnalyser(3);
    busAnalyser(7);
    open();
    auto* box = control<QCheckBox>("chkSiec");
    auto* deviceFrame = control<QGroupBox>("frmSiec");
    auto* hint = control<QLabel>("Label1");
    EXPECT_FALSE(deviceFrame->isVisible());
    EXPECT_TRUE(hint->isVisible());
    // What the window shows while the bus is scanned (identify frames).
    QStringList captions;
    QList<bool> enabled;
    // The hook sees each frame while the scan is under way, the only moment when the temporary
    // caption and the disabled window can be observed. Returning nullopt leaves the answer to the
    // simulated bus.
    bus.script = [&](const QByteArray& frame) -> std::optional<QByteArray> {
        if (std::uint8_t(frame.at(0)) == 9) {
            captions.append(box->text());
            enabled.append(window->isEnabled());
        }
        return std::nullopt;
    };

    box->click();
    // The hook refers to local variables of this test, so it is removed as soon as the scan is
    // over.
    bus.script = nullptr;
    EXPECT_TRUE(linkState().Rs485Mode);
    EXPECT_GT(identifiesOfDevice(3), 0);
    // Without this check an empty record would let the "never enabled" test below pass with
    // nothing observed.
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.first(), "RS485 network - detecting...");
    EXPECT_FALSE(enabled.contains(true));
    EXPECT_EQ(box->text(), "RS485 network");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(deviceFrame->isVisible());
    EXPECT_FALSE(hint->isVisible());
    auto* devices = control<QComboBox>("Combo1");
    ASSERT_EQ(devices->count(), 15);
    // Row 2 is device 3, the lowest address that answered; absent devices keep their rows, so
    // device 4 shows as "4. ---".
    EXPECT_EQ(devices->currentIndex(), 2);
    EXPECT_TRUE(devices->itemText(2).startsWith("3. "));
    EXPECT_EQ(devices->itemText(3), "4. ---");

    // Empties the record, so the frames looked at next come from the untick alone, and the count
    // for device 7 further down from the second tick.
    bus.clearReceived();
    box->click();
    EXPECT_FALSE(linkState().Rs485Mode);
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_FALSE(deviceFrame->isVisible());
    EXPECT_TRUE(hint->isVisible());

    box->click();
    EXPECT_TRUE(linkState().Rs485Mode);
    EXPECT_GT(identifiesOfDevice(7), 0);
}

// Runs the detection directly, with the box unticked. The window must still be locked during the
// scan, but the "detecting" caption belongs to RS485 mode.
TEST_F(SettingsWindow, DetectionOutsideRs485ModeDisablesTheWindowButLeavesTheBoxAlone) {
    open();
    auto* box = control<QCheckBox>("chkSiec");
    QStringList captions;
    QList<bool> enabled;
    bus.script = [&](const QByteArray& frame) -> std::optional<QByteArray> {
        if (std::uint8_t(frame.at(0)) == 9) {
            // Caption and style sheet are joined, so a change to either one makes the comparison
            // fail.
            captions.append(box->text() + box->styleSheet());
            enabled.append(window->isEnabled());
        }
        return std::nullopt;
    };
    modMain::NawiazKontakt();
    bus.script = nullptr;
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.first(), "RS485 network");
    EXPECT_FALSE(enabled.contains(true));
    EXPECT_TRUE(window->isEnabled());
}

// Device 6 is absent and is refused with the address left at 3; device 7 is present and becomes
// the new address after the question.
TEST_F(SettingsWindow, ChoosingADeviceAskedForInTheMainWindowOrRefusingAnAbsentOne) {
    bus.module(0).type = 255;
    busAnalyser(3);
    busAnalyser(7);
    open();
    control<QCheckBox>("chkSiec")->click();
    ASSERT_EQ(linkState().Rs485Address, 3);
    ASSERT_EQ(main->rs485Box()->count(), 2);
    auto* devices = control<QComboBox>("Combo1");
    prompts.shown.clear();

    // Rows count from 0 and addresses from 1, hence the - 1.
    devices->setCurrentIndex(6 - 1);
    emit devices->activated(6 - 1);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "No analyser answers at this address.");
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Error);
    EXPECT_EQ(devices->currentIndex(), 0);
    EXPECT_EQ(linkState().Rs485Address, 3);

    prompts.shown.clear();
    bus.clearReceived();
    devices->setCurrentIndex(7 - 1);
    emit devices->activated(7 - 1);
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.first().text, "Connect to the chosen analyser?");
    EXPECT_EQ(linkState().Rs485Address, 7);
    EXPECT_EQ(linkState().DeviceAddress, 7 * 16);
    // The main window's box holds only the present devices, 3 and 7, so device 7 is at index 1
    // there but in row 6 here.
    EXPECT_EQ(main->rs485Box()->currentIndex(), 1);
    // No new identify frame to device 3 means that the bus was not scanned again for the change.
    EXPECT_EQ(identifiesOfDevice(3), 0) << "the device change keeps the module table";
}

// The data folder decides which languages are listed, the program folder which can be loaded.
// French is only in the first, so it can be chosen but not loaded.
TEST_F(SettingsWindow, ChoosingALanguageLoadsItOrKeepsThePreviousOne) {
    writeTestFile(programFolder.filePath("slang_default.lng"), languageFile({"frmSet_001 || Settings"}));
    writeTestFile(programFolder.filePath("slang_gb.lng"), languageFile({"frmSet_001 || Settings"}));
    writeTestFile(programFolder.filePath("slang_de.lng"),
                  languageFile({"frmSet_001 || Verbindung", "de || Deutsch"}));
    for (const char* name : {"slang_default.lng", "slang_gb.lng", "slang_de.lng", "slang_fr.lng"})
        writeTestFile(dataFolder.filePath(QString::fromLatin1(name)), languageFile({}));
    open();
    auto* languages = control<QComboBox>("cboLang");
    // Four files but three rows: the default file is no language of its own.
    ASSERT_EQ(languages->count(), 3);
    // The shipped English texts name the English marker.
    EXPECT_EQ(languages->currentText(), "English (GB)");
    const clsLang& lang = appState().Lang;

    // No "slang_fr.lng" beside the program.
    emit languages->activated(languages->findText("fr"));
    EXPECT_EQ(lang.strMarker(), "gb");
    EXPECT_EQ(lang.strMarker_Prev, "gb");
    EXPECT_EQ(languages->currentText(), "English (GB)");

    emit languages->activated(languages->findText("de"));
    EXPECT_EQ(lang.strMarker(), "de");
    EXPECT_EQ(lang.strMarker_Prev, "gb");
    EXPECT_EQ(window->windowTitle(), "Verbindung");
    // The row was a bare "de" until now; its name comes from the "de" entry of the file just
    // loaded, so the list is filled again after the change.
    EXPECT_EQ(languages->currentText(), "Deutsch (DE)");
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(prompts.shown.isEmpty()) << boxTexts().join('|').toStdString();
}

// Here the French file exists and fails only while being read, so the marker must stay at gb even
// then. The bytes are given with their lengths because the byte-order mark contains zeros, which
// would end a plain string.
TEST_F(SettingsWindow, ALanguageFileThatCannotBeLoadedIsNotSavedAsTheLanguage) {
    writeTestFile(programFolder.filePath("slang_default.lng"), languageFile({"frmSet_001 || Settings"}));
    writeTestFile(programFolder.filePath("slang_gb.lng"), languageFile({"frmSet_001 || Settings"}));
    // Beside the program, but its read stops at a UTF-32 code above U+10FFFF.
    writeTestFile(programFolder.filePath("slang_fr.lng"),
                  QByteArray("\xFF\xFE\x00\x00", 4) + QByteArray("\xFF\xFF\xFF\x7F", 4));
    for (const char* name : {"slang_default.lng", "slang_gb.lng", "slang_fr.lng"})
        writeTestFile(dataFolder.filePath(QString::fromLatin1(name)), languageFile({}));
    open();
    auto* languages = control<QComboBox>("cboLang");
    emit languages->activated(languages->findText("fr"));
    EXPECT_EQ(appState().Lang.strMarker(), "gb");
    EXPECT_EQ(languages->currentText(), "English (GB)");
    EXPECT_EQ(window->windowTitle(), "Settings");
    EXPECT_TRUE(window->isEnabled());

    // Saving and reading back shows that the failed choice does not reach the settings file
    // either.
    main->SaveSettings();
    EXPECT_EQ(modMain::ReadIniValue(QStringLiteral("Settings"), QStringLiteral("Language"), QString()), "gb");
}

// The window is created by the menu action as a child of the main window, so it goes with the main
// window and the fixture's own pointer stays empty. It must be modeless, leaving the main window
// usable.
TEST_F(SettingsWindow, TheMenuItemOpensItBesideTheFrameLogAndItNamesItselfTheCaller) {
    frameLog().setOn(true);
    main->action("mnuSettings")->trigger();
    auto* opened = main->findChild<frmSettings*>();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_FALSE(opened->isModal());
    EXPECT_EQ(dialogOpener().CallerForm, opened);
    opened->close();
}

// The address is read when the window is constructed, so each check makes a fresh one. open() is
// not used here because it overwrites the address.
TEST_F(SettingsWindow, TheDiscoveryAddressIsASettingWhoseDefaultIsTheBroadcastAddress) {
    EXPECT_EQ(frmSettings().discovery().settings.targetAddress, QStringLiteral("255.255.255.255"));
    ASSERT_TRUE(modMain::SaveIniValue(QStringLiteral("Network"), QStringLiteral("DiscoveryAddress"),
                                      QStringLiteral("127.0.0.1")));
    EXPECT_EQ(frmSettings().discovery().settings.targetAddress, QStringLiteral("127.0.0.1"));
}

TEST_F(SettingsWindow, BothTabCaptionsShowWholeInEnglish) {
    const ProgramFont programFont;
    LoadEnglishTexts();
    frmSettings& w = open();
    // Lets pending layout and show events run, so that the tab sizes measured below are final.
    QApplication::processEvents();
    QTabBar* bar = control<QTabWidget>("TabStrip1")->tabBar();
    ASSERT_EQ(bar->count(), 2);
    for (int tab = 0; tab < bar->count(); ++tab) {
        const QString caption = bar->tabText(tab);
        // A caption starting with "frmSet_" would be the key of a text that was not found.
        EXPECT_FALSE(caption.startsWith(QStringLiteral("frmSet_")));
        // A tab narrower than its text would show it cut short; the next check catches a tab
        // reaching past the end of the bar.
        EXPECT_GE(bar->tabRect(tab).width(), bar->fontMetrics().horizontalAdvance(caption))
            << caption.toStdString();
        EXPECT_LE(bar->tabRect(tab).right(), bar->width()) << caption.toStdString();
    }
    EXPECT_LE(w.width(), 1366);
}
