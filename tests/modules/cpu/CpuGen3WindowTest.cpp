// The generation III CPU window, offscreen on the simulated CPU, by its controls' names: what it
// shows, what each control sends, its layouts, its recording and its close.
#include "modules/cpu/CpuGen3WindowFixture.h"

#include "common/DecimalPoint.h"
#include "common/FileFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <optional>

namespace {

using modulewindow::ElementName;

// A number as the window shows it: the system's decimal point.
QString named(const char* array, int index) {
    return ElementName(array, index);
}

TEST_F(CpuGen3Window, OpeningShowsTheCpuReadsOnlyAndStartsItsLiveReadingAtOnce) {
    frmOrvixCPU_3& w = open(230, false);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(frames().size(), 78);
    const std::pair<const char*, QString> shownTexts[] = {
        {"lblSerial", "12345678"},
        {"lblVersion", "14.3.9"},
        {"RefSig_0", "500"},
        {"RefSig_1", dec("20.0")},
        {"RefSig_9", dec("35.0")},
        {"RefSig_4", dec("20.95")},
        {"RefSig_8", dec("1 065.0")},
        {"RefSig_10", dec("10.0")},
        {"Text8_1", "1 000 000"},
        {"Text3_2", "-120"},
        {"txtUsred_2", "10"},
        {"Text1_2", "CO"},
        {"Text1_3", "NO"},
        {"Text5", "NiCr-Ni (K)"},
        {"cmdOdczyt", "Stop reading"},
    };
    for (const auto& [name, expected] : shownTexts)
        EXPECT_EQ(text(QString::fromLatin1(name)), expected) << name;
    EXPECT_TRUE(checked("Option70_1"));
    EXPECT_EQ(control<QComboBox>("cmbSensorO2")->currentIndex(), 1);
    for (int ch = 0; ch < 9; ++ch)
        EXPECT_TRUE(checked(named("Check1", ch))) << ch;
    EXPECT_TRUE(checked("chbUseVOCSensor"));
    EXPECT_TRUE(checked("Check3"));
    EXPECT_FALSE(checked("Check2"));
    const ModuleState& m = moduleState();
    EXPECT_EQ(m.ChannelTypes[2], 9);
    EXPECT_EQ(m.ChannelRanges[4], 2500);
    EXPECT_EQ(m.ChannelZeroShifts[3], 5);
    EXPECT_EQ(m.AvrTimes[2], 10);
    EXPECT_EQ(m.AvrRounders[2], 5);

    // The reading runs: writing controls wait, and the first pass comes without an interval.
    EXPECT_TRUE(w.reading());
    EXPECT_TRUE(coreState().Busy);
    EXPECT_FALSE(enabled("cmdKal_4"));
    passes(1);
    EXPECT_EQ(text("txtWynik_4"), dec("20.95"));
    EXPECT_EQ(text("txtSygnalWuV_4"), "1 780 000");
    EXPECT_EQ(text("txtWynikAux_1"), dec("108.5"));
    EXPECT_EQ(framesOf(1).size(), 9);
    EXPECT_EQ(framesOf(2).size(), 9);

    click("cmdOdczyt");
    EXPECT_FALSE(coreState().Busy);
    EXPECT_EQ(text("cmdOdczyt"), "Read");
    EXPECT_TRUE(enabled("cmdKal_4"));
    // Outside service mode only the O2 sensor save and the refresh stay.
    coreState().ServiceMode = false;
    w.UstalAktywnoscWFormie();
    EXPECT_FALSE(enabled("cmdKal_4"));
    EXPECT_FALSE(enabled("Check1_5"));
    EXPECT_TRUE(enabled("Command4"));
    EXPECT_TRUE(enabled("Command7"));
}

TEST_F(CpuGen3Window, OnlyTypes144And152HaveTheVariantLayouts) {
    struct Case {
        int type;
        QList<int> rows;
        const char* channel0;
        const char* channel6;
        bool toxSettings;
        bool variantGroups;
        const char* firstToxRow;
        const char* o2Reference;
    } cases[] = {
        {230, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "Tgas", "Pflow", true, false, "2", "RefSig_4"},
        {145, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "Tgas", "Pflow", true, false, "2", "RefSig_4"},
        {153, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "Tgas", "Pflow", true, false, "2", "RefSig_4"},
        {144, {4, 5, 6, 7}, "Tgas", "Tamb", false, true, "2", "RefSig_4"},
        {152, {0, 4, 5, 6, 7}, "O2", "Tamb", true, true, "4", "RefSig_0"},
    };
    for (const Case& c : cases) {
        open(c.type);
        for (int ch = 0; ch < 9; ++ch) {
            EXPECT_EQ(shown(named("Label7", ch)), c.rows.contains(ch)) << c.type << " channel " << ch;
            EXPECT_EQ(shown(named("Check1", ch)), c.rows.contains(ch)) << c.type << " channel " << ch;
        }
        EXPECT_EQ(text("Label7_0"), c.channel0) << c.type;
        EXPECT_EQ(text("Label7_6"), c.channel6) << c.type;
        EXPECT_EQ(shown("RefSig_9"), !c.variantGroups) << c.type;
        EXPECT_TRUE(shown("RefSig_8")) << c.type;
        EXPECT_EQ(shown("txtWynikAux_6"), c.variantGroups) << c.type;
        EXPECT_EQ(shown("Frame5"), c.toxSettings) << c.type;
        EXPECT_EQ(text("lblToxChannel_2"), c.firstToxRow) << c.type;
        for (const char* group : {"frmO2Rounder_Fluvan", "frmO2Calibration_Fluvan"})
            EXPECT_EQ(shown(QString::fromLatin1(group)), c.variantGroups) << c.type << group;
        for (const char* plainOnly : {"chbUseVOCSensor", "Check3", "Check2", "Label17"})
            EXPECT_EQ(shown(QString::fromLatin1(plainOnly)), !c.variantGroups) << c.type << plainOnly;
        EXPECT_EQ(shown("Frame8"), c.type != 152) << c.type;
        // The O2 reference button fills the O2 channel's box.
        setText(c.o2Reference, QString());
        click("Command3");
        EXPECT_EQ(text(c.o2Reference), dec("20.95")) << c.type;
    }
    EXPECT_EQ(text("Label7_4"), "TOX1");
    EXPECT_EQ(text("lblTypKanalu_0"), "%");
    EXPECT_FALSE(enabled("CmdTypGazu_3"));
    EXPECT_EQ(text("Text1_2"), "CO"); // channel 4's gas on the single-sensor CPU
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(CpuGen3Window, ChannelSwitchesWriteTheirCodeWithReadBackAndReload) {
    struct Case {
        int type;
        int channel;
        int typeInCpu;
        Prompter::Reply reply; // to the question when a Tox channel goes off
        std::optional<int> written;
        bool checkedAfter;
    } cases[] = {
        {230, 5, 255, Prompter::Reply::Ok, 19, true},
        {230, 7, 255, Prompter::Reply::Ok, 131, true},
        {230, 4, 255, Prompter::Reply::Ok, 1, true}, // the O2 type byte, 1 in place of 255
        {152, 0, 255, Prompter::Reply::Ok, 1, true}, // the O2 channel of the single-sensor CPU
        {230, 2, 255, Prompter::Reply::Ok, 1, true}, // a Tox channel's type, 1 in place of 255
        {152, 4, 255, Prompter::Reply::Ok, 1, true},
        {230, 5, 19, Prompter::Reply::Ok, 255, false}, // clearing switches off
        {230, 0, 21, Prompter::Reply::Ok, 255, false},
        {230, 6, 18, Prompter::Reply::Ok, 255, false},
        {230, 2, 9, Prompter::Reply::Yes, 255, false},
        {230, 3, 10, Prompter::Reply::No, 10, true}, // No keeps the channel with its type
        // The sensor dialogs closed without saving leave the type as it was.
        {230, 0, 255, Prompter::Reply::Ok, 255, false},
        {230, 1, 255, Prompter::Reply::Ok, 255, false},
        {230, 8, 255, Prompter::Reply::Ok, 255, false},
    };
    for (const Case& c : cases) {
        frmOrvixCPU_3& w = open(c.type);
        const int cell = 256 + 16 * c.channel;
        sim::Cell descriptor = bus.module(0).cell(std::uint16_t(cell));
        descriptor[0] = std::uint8_t(c.typeInCpu);
        bus.module(0).setCell(std::uint16_t(cell), descriptor);
        w.Reload();
        bus.clearReceived();
        prompts.shown.clear();
        prompts.replies = {c.reply};
        click(named("Check1", c.channel));
        if (c.written) {
            EXPECT_EQ(writes(), (QList<QByteArray>{byteWrite(cell, 0, *c.written), store()}))
                << c.type << " channel " << c.channel;
            // The sensor dialogs read the range first; the type is read back after the store.
            const qsizetype stored = frames().indexOf(store());
            ASSERT_GE(stored, 0);
            EXPECT_EQ(frames().at(stored + 1), cellRead(cell));
            EXPECT_GT(frames().size(), 70) << "a reload follows";
        } else {
            EXPECT_TRUE(frames().isEmpty()) << c.channel;
            EXPECT_EQ(boxTexts(), QStringList{"Not implemented yet"}) << c.channel;
        }
        EXPECT_EQ(checked(named("Check1", c.channel)), c.checkedAfter) << c.type << " channel " << c.channel;
        const bool asked = c.reply == Prompter::Reply::Yes || c.reply == Prompter::Reply::No;
        EXPECT_EQ(boxTexts().contains("Switching the channel off leaves it without a gas. Switch it off?"),
                  asked)
            << c.channel;
    }
    // The sensor dialogs are handed the channel and its type by the window's properties.
    EXPECT_EQ(window->property("Tag").toString(), "8");
    EXPECT_EQ(window->property("TypCzujnikaPress").toInt(), 255);
    EXPECT_EQ(dialogOpener().CallerForm, window.get());
}

TEST_F(CpuGen3Window, ASwitchTheCpuDoesNotTakeGetsItsMessageAndNoReload) {
    for (int answered = -1; answered < 3; ++answered) {
        frmOrvixCPU_3& w = open(230);
        (void)w;
        SimModule& cpu = bus.module(0);
        cpu.keepOldValues = answered < 0;
        cpu.framesHeard = 0;
        cpu.silentAfterFrames = answered;
        prompts.shown.clear();
        click("Check1_5"); // switch off
        ASSERT_EQ(prompts.shown.size(), 1) << answered;
        EXPECT_EQ(prompts.shown[0].title, "Channel");
        EXPECT_EQ(prompts.shown[0].text,
                  "The channel type could not be written: the module did not answer or did not keep it.");
        EXPECT_LE(frames().size(), 5) << answered;
        EXPECT_FALSE(coreState().Busy);
        cpu.keepOldValues = false;
        cpu.silentAfterFrames = -1;
    }
}

TEST_F(CpuGen3Window, CalibrationSendsTheTypedReferenceStoresAndReloads) {
    open(230);
    setText("RefSig_4", "20,95");
    click("cmdKal_4");
    ASSERT_GE(frames().size(), 2);
    EXPECT_EQ(frames().mid(0, 2), (QList<QByteArray>{channelCommand(6, 4, 2095), store()}));
    EXPECT_EQ(writes().size(), 2) << "the rest is the reload";

    // Digit groups as the window shows them travel.
    bus.clearReceived();
    setText("RefSig_7", "1 234");
    click("cmdKal_7");
    EXPECT_EQ(frames().first(), channelCommand(6, 7, 1234));

    // No number: nothing is sent and the box gets the focus; too large: a message says why.
    bus.clearReceived();
    setText("RefSig_5", "abc");
    click("cmdKal_5");
    EXPECT_EQ(window->focusWidget(), control("RefSig_5"));
    setText("RefSig_4", "400");
    click("cmdKal_4");
    EXPECT_TRUE(frames().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(
        prompts.shown[0].text,
        "The value does not fit what the module can take; nothing was sent. Allowed: -327.68 .. 327.67");

    // A CPU that does not answer gets no store, and the user is told.
    bus.module(0).silentAfterFrames = 0;
    prompts.shown.clear();
    setText("RefSig_1", "20.5");
    click("cmdKal_1");
    EXPECT_EQ(boxTexts(), QStringList{SaveFailed});
    EXPECT_TRUE(framesOf(0).isEmpty());
}

TEST_F(CpuGen3Window, ZeroingAndItsRemovalReadTheZeroSignalsWithoutStore) {
    open(230);
    click("cmdZeruj_3");
    EXPECT_EQ(writes(), QList<QByteArray>{channelCommand(5, 3, 0)});
    EXPECT_EQ(cellsRead(), (QList<int>{265, 281, 297, 313, 329, 345, 361, 377, 393}));
    EXPECT_EQ(text("Text3_3"), "900"); // the signal at the zeroing
    bus.clearReceived();
    click("cmdUsun_3");
    EXPECT_EQ(writes(), QList<QByteArray>{bytes({20, 0, 3, 0, 0, 0, 0, 0})});
    EXPECT_EQ(text("Text3_3"), "0");
}

TEST_F(CpuGen3Window, O2SaveWritesTheRangeReadOrPickedAndLeavesAnUnreadRangeAlone) {
    // Cell 70 does not answer: no range is shown and none is written.
    bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
        if (f.at(0) == 17 && f.at(2) == 70 && f.at(3) == 0)
            return QByteArray();
        return std::nullopt;
    };
    linkState().CommandTickMs = 2;
    open(230);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(checked(named("Option70", k)));
    click("Command4");
    EXPECT_EQ(writes(), (QList<QByteArray>{byteWrite(320, 0, 1), byteWrite(320, 1, 1), store()}));

    // MOX-1 offers the wide ranges; picking one writes it and saves the O2 settings with it.
    auto* kind = control<QComboBox>("cmbSensorO2");
    kind->setCurrentIndex(2);
    emit kind->activated(2);
    EXPECT_TRUE(enabled("Option70_3"));
    bus.clearReceived();
    click("Option70_3");
    EXPECT_EQ(writes(), (QList<QByteArray>{byteWrite(70, 0, 3), byteWrite(320, 0, 2), byteWrite(320, 1, 2),
                                           byteWrite(70, 0, 3), store()}));

    // A code above 3 shows the first range but goes back as it was read.
    bus.script = nullptr;
    open(230);
    bus.module(0).setCell(70, {7, 0, 0, 0});
    window->Reload();
    bus.clearReceived();
    EXPECT_TRUE(checked("Option70_0"));
    click("Command4");
    EXPECT_EQ(writes(),
              (QList<QByteArray>{byteWrite(320, 0, 1), byteWrite(320, 1, 1), byteWrite(70, 0, 7), store()}));
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(CpuGen3Window, O2KindAndSaveRules) {
    open(230);
    auto* kind = control<QComboBox>("cmbSensorO2");
    kind->setCurrentIndex(2);
    emit kind->activated(2);
    control<QAbstractButton>("Option70_2")->setChecked(true);
    // Back to a 5FO sensor: 25 % in the window, nothing written.
    kind->setCurrentIndex(1);
    emit kind->activated(1);
    EXPECT_TRUE(checked("Option70_1"));
    EXPECT_FALSE(enabled("Option70_2"));
    EXPECT_TRUE(frames().isEmpty());

    // No kind: the message, nothing written. The O2 channel off: asked first; No ends the save.
    kind->setCurrentIndex(-1);
    click("Command4");
    EXPECT_EQ(boxTexts(), QStringList{"Choose the sensor type first."});
    bus.module(0).setCell(320, {255, 1, 1, 2});
    window->Reload();
    bus.clearReceived();
    prompts.shown.clear();
    prompts.replies = {Prompter::Reply::No};
    click("Command4");
    EXPECT_EQ(boxTexts(), QStringList{"Czy wlaczyc kanal O2"});
    EXPECT_TRUE(frames().isEmpty());

    // A CPU that keeps its old kind: the save reports it after the reload.
    bus.module(0).keepOldValues = true;
    kind->setCurrentIndex(2);
    prompts.shown.clear();
    prompts.replies = {Prompter::Reply::Yes};
    click("Command4");
    EXPECT_EQ(boxTexts(), (QStringList{"Czy wlaczyc kanal O2", "Writing failed."}));
}

TEST_F(CpuGen3Window, GeneralSettingsWriteOnlyWhenTheUserChangesThem) {
    open(230);
    click("chbUseVOCSensor");
    click("Check3");
    click("Check2");
    EXPECT_EQ(writes(), (QList<QByteArray>{byteWrite(32, 0, 255), store(), byteWrite(5, 1, 170), store(),
                                           byteWrite(5, 2, 85), store()}));
    // The VOC sensor is looked for again after its write.
    EXPECT_EQ(cellsRead(), QList<int>{32});
    EXPECT_EQ(linkState().ModuleTable[0][4][0], 255);

    // A silent CPU: the box goes back and the user is told.
    bus.module(0).silentAfterFrames = bus.module(0).framesHeard;
    click("Check2");
    EXPECT_TRUE(checked("Check2"));
    EXPECT_EQ(boxTexts(), QStringList{SaveFailed});
}

TEST_F(CpuGen3Window, O2ResolutionAndCalibrationOfTheVariantsSendNoStore) {
    open(144);
    click("chkO2Rounder");
    EXPECT_EQ(writes(), QList<QByteArray>{byteWrite(332, 1, 1)});
    EXPECT_GT(frames().size(), 70) << "a reload follows";

    bus.clearReceived();
    click("btnO2Cal2095");
    EXPECT_EQ(text("txtO2CalLevel"), dec("20.95"));
    setText("txtO2CalibShift", "-0,5");
    click("btnO2CalSave");
    EXPECT_EQ(writes(), QList<QByteArray>{cellWrite(60, 0x2F, 0x88, 0xCE, 0x7F)});

    bus.clearReceived();
    setText("txtO2CalibShift", "327,68");
    click("btnO2CalSave");
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(
        boxTexts(),
        QStringList{
            "The value does not fit what the module can take; nothing was sent. Allowed: -327.68 .. 327.67"});

    open(152);
    click("chkO2Rounder");
    EXPECT_EQ(writes(), QList<QByteArray>{byteWrite(268, 1, 1)});
}

TEST_F(CpuGen3Window, DialogButtonsHandOverTheirChannelAndOpenTheirDialogs) {
    for (const auto& [type, channel] : {std::pair{230, 2}, std::pair{152, 4}}) {
        open(type);
        prompts.shown.clear();
        dialogsRun.clear();
        bus.clearReceived();
        click("CmdTypGazu_2");
        EXPECT_EQ(dialogsRun, QStringList{"diaTypElchCPU"});
        EXPECT_TRUE(writes().isEmpty());
        EXPECT_EQ(dialogOpener().CallerFormName, "frmOrvixCPU_3");
        EXPECT_EQ(moduleState().SelectedChannel, channel);
        EXPECT_EQ(window->property("Tag").toString(), QString::number(channel));
    }
    dialogsRun.clear();
    bus.clearReceived();
    click("Command12");
    EXPECT_EQ(dialogsRun, QStringList{"frmTypTermopary"});
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(CpuGen3Window, ASilentCpuShowsNoValuesAndItsReadingStops) {
    bus.faults().silent = true;
    linkState().CommandTickMs = 1;
    for (int type : {230, 144}) {
        frmOrvixCPU_3& w = open(type, false);
        for (const char* name : {"RefSig_4", "Text8_4", "Text3_4", "txtUsred_4", "lblSerial", "lblVersion",
                                 "Text5", "RefSig_5", "RefSig_6"})
            EXPECT_EQ(text(QString::fromLatin1(name)), "---") << type << ' ' << name;
        if (type == 144) {
            EXPECT_EQ(text("txtO2CalLevel"), "---");
            EXPECT_EQ(text("txtO2CalibShift"), "---");
        } else {
            EXPECT_EQ(text("Text1_2"), "---");
        }
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE(checked(named("Option70", k)));
        EXPECT_EQ(control<QComboBox>("cmbSensorO2")->currentIndex(), -1);
        EXPECT_FALSE(moduleState().ChannelRanges[4]);
        EXPECT_FALSE(moduleState().AvrRounders[4]);
        // The first pass goes unanswered: the reading stops.
        passes(1);
        EXPECT_FALSE(w.reading());
        EXPECT_EQ(text("cmdOdczyt"), "Read");
        // Nothing unread can be written back: the switches that would write it stay off.
        EXPECT_FALSE(enabled("Check1_4"));
        if (type == 230) {
            EXPECT_FALSE(enabled("Check1_2"));
        }
        EXPECT_TRUE(enabled("Check1_5"));
        // A reference whose decimals were not read cannot be scaled.
        EXPECT_FALSE(enabled("cmdKal_2"));
    }
}

TEST_F(CpuGen3Window, TheCsvHeaderIsWrittenOncePerRunAndEveryPassAddsALine) {
    open(230, false);
    click("chkCSV");
    passes(2);
    const QString path = dataFolder.filePath("SensCPU.csv");
    EXPECT_EQ(readTestFile(path).count("\r\n"), 3);
    click("Command1");
    EXPECT_TRUE(modMain::WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(30)));

    open(230, false);
    click("chkCSV");
    passes(1);
    window->cmdOdczyt_Click();
    const QStringList lines = QString::fromUtf8(readTestFile(path)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(" Date;Time;0. Tgas(uV);0. Tgas(°C);1. Tamb(uV);"));
    EXPECT_TRUE(lines[0].endsWith("8. PdifX(uV);8. PdifX(hPa);"));
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(lines[i].startsWith(" Date")) << i;
        EXPECT_EQ(lines[i].count(u';'), 2 + 18) << i;
    }
    EXPECT_TRUE(lines[3].contains(";1 780 000;" + dec("20.95") + ';') ||
                lines[3].contains(";1 780 150;" + dec("20.96") + ';'));
}

TEST_F(CpuGen3Window, ARecordingThatCannotBeWrittenIsReportedAndALostPassWritesNoLine) {
    appState().DataFolder = dataFolder.filePath("missing");
    frmOrvixCPU_3& w = open(230, false);
    click("chkCSV");
    passes(1);
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Error: SaveResultToFile"))
        << prompts.shown[0].text.toStdString();
    EXPECT_TRUE(w.reading());
    w.cmdOdczyt_Click();

    // A pass that loses an answer at channel 3: no line, the bar stays at 3, the reading stops.
    appState().DataFolder = dataFolder.path();
    prompts.shown.clear();
    bus.module(0).framesHeard = 0;
    bus.module(0).silentAfterFrames = 6;
    w.cmdOdczyt_Click();
    passes(2);
    EXPECT_FALSE(w.reading());
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 3);
    EXPECT_FALSE(QFile::exists(dataFolder.filePath("SensCPU.csv")));
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(CpuGen3Window, ClosingDuringAPassWaitsForItBeforeTheSessionEnds) {
    int framesAtSessionEnd = -1;
    detectionHooks().refreshStatusBar = [&](bool) { framesAtSessionEnd = int(frames().size()); };
    bool openWhileThePassWaits = false;
    // The close comes while the pass waits for channel 3's signal.
    bus.faults().lateMs = 10;
    bus.script = [&](const QByteArray& f) -> std::optional<QByteArray> {
        if (f.at(0) == 1 && f.at(2) == 3)
            QTimer::singleShot(0, window.get(), [&] {
                window->close();
                openWhileThePassWaits = window->isVisible() && framesAtSessionEnd < 0;
            });
        return std::nullopt;
    };
    open(230, false);
    const qsizetype reloadFrames = frames().size();
    EXPECT_TRUE(modMain::WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(openWhileThePassWaits);
    // The pass ended with the answer it waited for and asked for nothing more; then the session ended.
    EXPECT_EQ(frames().last(), bytes({1, 0, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(frames().size() - reloadFrames, 7);
    EXPECT_EQ(framesAtSessionEnd, frames().size());
    EXPECT_FALSE(moduleState().CyclicReading);
    EXPECT_EQ(linkState().Slot, 0);
}

} // namespace

namespace {

// A write frame as command, cell and (byte writes) byte index.
QString describe(const QByteArray& f) {
    const int cell = std::uint8_t(f.at(2)) + 256 * std::uint8_t(f.at(3));
    switch (f.at(0)) {
    case 0:
        return QStringLiteral("store");
    case 16:
        return QStringLiteral("byte %1.%2").arg(cell).arg(int(f.at(4)));
    case 19:
        return QStringLiteral("cell %1").arg(cell);
    default:
        return QStringLiteral("command %1").arg(int(f.at(0)));
    }
}

TEST_F(CpuGen3Window, GasTypeDialogWritesZeroShiftTypeDecimalsUnitMaximumInOrder) {
    open(230);
    modulewindow::dialogRunner() = [&](QDialog& d) {
        d.findChild<QAbstractButton*>("Option1_3")->click(); // SO2
        d.findChild<QPushButton*>("OKButton")->click();
        return d.result();
    };
    click("CmdTypGazu_2"); // channel 2: zero shift in byte 0 of cell 60
    QStringList order;
    for (const QByteArray& f : writes())
        order << describe(f);
    EXPECT_EQ(order, (QStringList{"byte 60.0", "byte 288.0", "store", "byte 288.3", "store", "byte 288.2",
                                  "cell 289"}));
    EXPECT_EQ(bus.module(0).cell(288)[0], 12);

    // On type 152 the Tox channel 4 writes no zero shift (cell 60 holds the O2 calibration), and
    // its unread zero-shift box does not hold the save back.
    open(152);
    click("CmdTypGazu_2");
    order.clear();
    for (const QByteArray& f : writes())
        order << describe(f);
    EXPECT_EQ(order, (QStringList{"byte 320.0", "store", "byte 320.3", "store", "byte 320.2", "cell 321"}));
}

TEST_F(CpuGen3Window, ThePressureDialogWritesRangeUnitAndPointWithReadBackThenTheWindowTheType) {
    struct Ranged {
        const char* minimum;
        const char* maximum;
        const char* point; // the decimal-point choice clicked
        sim::Cell range;   // cell +1 as written and kept
        std::uint8_t unit; // descriptor byte 2
        std::uint8_t code; // descriptor byte 3
    };
    const struct Case {
        int channel;
        const char* sensor; // the type choice clicked
        std::optional<Ranged> ranged;
        int type; // the code the window then writes into descriptor byte 0
    } cases[] = {
        // Differential pressure in hPa with two decimals; in Pa with the point "-1" (code 255).
        {8, "Option1_4", Ranged{"-100", "2500", "Option3_3", {0x9C, 0x7F, 0xC4, 0x89}, 6, 2}, 18},
        {8, "Option1_0", Ranged{"0", "500", "Option3_0", {0x00, 0x80, 0xF4, 0x81}, 7, 255}, 18},
        // The flow channel's sensors have no range of their own: the dialog writes nothing.
        {6, "Option1_1", std::nullopt, 133},
        {6, "Option1_2", std::nullopt, 22}, // "T1"
    };
    for (const Case& c : cases) {
        frmOrvixCPU_3& w = open(230);
        const int descriptor = 256 + 16 * c.channel;
        sim::Cell cell = bus.module(0).cell(std::uint16_t(descriptor));
        cell[0] = 255; // switched off: the switch opens the dialog
        bus.module(0).setCell(std::uint16_t(descriptor), cell);
        w.Reload();
        bus.clearReceived();
        bool sensorOffered = false;
        int closedBy = -1;
        modulewindow::dialogRunner() = [&](QDialog& d) {
            auto* sensor = d.findChild<QAbstractButton*>(c.sensor);
            sensorOffered = sensor->isEnabled();
            sensor->click();
            if (c.ranged) {
                d.findChild<QLineEdit*>("txtRangeMin")->setText(c.ranged->minimum);
                d.findChild<QLineEdit*>("txtRangeMax")->setText(c.ranged->maximum);
                d.findChild<QAbstractButton*>(c.ranged->point)->click();
            }
            d.findChild<QPushButton*>("OKButton")->click();
            closedBy = d.result();
            return d.result();
        };
        click(named("Check1", c.channel));
        EXPECT_TRUE(sensorOffered) << c.sensor;
        EXPECT_EQ(closedBy, int(QDialog::Accepted)) << c.sensor;
        // The dialog reads the range when it opens; its writes and read-backs follow, then the
        // window's type write with its store and read-back.
        QList<QByteArray> expected{cellRead(descriptor), cellRead(descriptor + 1)};
        if (const auto& r = c.ranged)
            expected << cellWrite(descriptor + 1, r->range[0], r->range[1], r->range[2], r->range[3])
                     << byteWrite(descriptor, 2, r->unit) << byteWrite(descriptor, 3, r->code)
                     << cellRead(descriptor) << cellRead(descriptor + 1);
        expected << byteWrite(descriptor, 0, c.type) << store() << cellRead(descriptor);
        EXPECT_EQ(frames().mid(0, expected.size()), expected) << c.sensor;
        // What the CPU kept.
        const sim::Cell kept = bus.module(0).cell(std::uint16_t(descriptor));
        EXPECT_EQ(kept[0], c.type) << c.sensor;
        if (const auto& r = c.ranged) {
            EXPECT_EQ(bus.module(0).cell(std::uint16_t(descriptor + 1)), r->range) << c.sensor;
            EXPECT_EQ(kept[2], r->unit) << c.sensor;
            EXPECT_EQ(kept[3], r->code) << c.sensor;
        }
        EXPECT_TRUE(checked(named("Check1", c.channel))) << c.sensor;
    }
}

TEST_F(CpuGen3Window, TheThermocoupleDialogWritesStoresAndReadsBackChannelZerosSubType) {
    const struct Case {
        const char* choice;
        int written;
        bool cpuKeepsOldValues;
    } cases[] = {
        {"Option1_2", 2, false},
        {"Option1_3", 3, false},
        {"Option1_0", 0, false},
        // The CPU answers but keeps what it had: the user is told and the dialog stays open.
        {"Option1_1", 1, true},
    };
    for (const Case& c : cases) {
        open(230);
        const std::uint8_t before = bus.module(0).cell(256)[1];
        bus.module(0).keepOldValues = c.cpuKeepsOldValues;
        prompts.shown.clear();
        int closedBy = -1;
        modulewindow::dialogRunner() = chooseAndSave(c.choice, closedBy);
        click("Command12");
        bus.module(0).keepOldValues = false;
        ASSERT_GE(frames().size(), 3) << c.choice;
        EXPECT_EQ(frames().mid(0, 3),
                  (QList<QByteArray>{byteWrite(256, 1, c.written), store(), cellRead(256)}))
            << c.choice;
        if (c.cpuKeepsOldValues) {
            EXPECT_EQ(bus.module(0).cell(256)[1], before);
            EXPECT_EQ(boxTexts(), QStringList{SaveFailed});
            EXPECT_NE(closedBy, int(QDialog::Accepted));
        } else {
            EXPECT_EQ(bus.module(0).cell(256)[1], c.written) << c.choice;
            EXPECT_TRUE(boxTexts().isEmpty()) << c.choice;
            EXPECT_EQ(closedBy, int(QDialog::Accepted)) << c.choice;
        }
        EXPECT_GT(frames().size(), 70) << "the window reloads after the dialog";
    }
}

} // namespace
