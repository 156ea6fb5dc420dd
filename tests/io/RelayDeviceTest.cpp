// The relay settings, status poll and output test against the simulated main unit.
#include "io/OutputsFixture.h"

#include "SimMainSettings.h"
#include "common/SourceTree.h"
#include "io/RelayDevice.h"

#include <QFile>
#include <QImage>

namespace {

using namespace relays;

// Checks the reading and saving of relay settings, the status poll, the output test and the choice
// of the relay picture, by the frames sent, the values returned and the shared state left behind.
// The device tests start with fitCpu(), which loads the demo cells and clears the recorded frames.
// A save works on settings read beforehand, so those tests read first and clear the frames again
// before saving. Polled states arrive in outputLinesState(), not in a return value. The picture
// tests need no device, only a folder of files.
class RelayDevice : public OutputsFixture {};

TEST_F(RelayDevice, ReadsBothRowsInTheCellOrder) {
    fitCpu();
    RelaySettings st;
    ASSERT_TRUE(ReadRelaySettings(st));
    QList<int> cells;
    for (const QByteArray& f : framesOf(17))
        cells << std::uint8_t(f.at(2));
    // Thresholds come first (6, 8, 10), then the relay sources (7, 9, 11), then the output cells.
    // The low byte is enough to tell them apart, as all are below 256.
    EXPECT_EQ(cells, (QList<int>{6, 8, 10, 7, 9, 11, 96, 97, 98, 99}));
    // A read fills both rows alike. Row 1 is the one SaveRelaySettings sends, so it is the row to
    // edit.
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(st.OffThreshold[row], (std::array<int, 3>{100, 250, 0}));
        EXPECT_EQ(st.OnThreshold[row], (std::array<int, 3>{200, 500, 0}));
        EXPECT_EQ(st.RelaySource[row], (std::array<std::uint8_t, 3>{0, 1, 8}));
    }
    EXPECT_EQ(st.OutputSource[0], 0);
    EXPECT_EQ(st.OutputSource[1], 1);
    EXPECT_EQ(st.OutputSource[4], 255);
    EXPECT_TRUE(st.OutputRangeZero[0]);
    EXPECT_FALSE(st.OutputRangeZero[1]);
}

TEST_F(RelayDevice, ReadStopsAtTheFirstUnansweredCell) {
    fitCpu();
    bus.script = sim::leaveUnanswered(17, 9);
    RelaySettings st;
    EXPECT_FALSE(ReadRelaySettings(st));
    // Cell 11 would be the next one and 98 belongs to the later group; neither may be asked once
    // cell 9 is silent.
    EXPECT_TRUE(cellFrames(17, 11).isEmpty());
    EXPECT_TRUE(cellFrames(17, 98).isEmpty());
}

TEST_F(RelayDevice, SaveWritesThresholdsSourcesAndStores) {
    sim::SimModule& cpu = fitCpu();
    RelaySettings st;
    ASSERT_TRUE(ReadRelaySettings(st));
    st.OffThreshold[1] = {300, 0, 1000};
    st.OnThreshold[1] = {700, 0, 1000};
    st.RelaySource[1] = {9, 255, 10};
    bus.clearReceived();
    EXPECT_TRUE(SaveRelaySettings(st));
    // A threshold frame carries the off value and then the on value, low byte first: 300 is 44 +
    // 256 * 1 and 700 is 188 + 256 * 2. The source frames put the block in their sixth byte. The
    // all-zero store command comes last, so that it covers all the writes before it.
    EXPECT_EQ(writes(),
              (QList<QByteArray>{bytes({19, 0, 6, 0, 44, 1, 188, 2}), bytes({19, 0, 8, 0, 0, 0, 0, 0}),
                                 bytes({19, 0, 10, 0, 232, 3, 232, 3}), bytes({16, 0, 7, 0, 0, 9, 0, 0}),
                                 bytes({16, 0, 9, 0, 0, 255, 0, 0}), bytes({16, 0, 11, 0, 0, 10, 0, 0}),
                                 bytes({0, 0, 0, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(cpu.storeCount, 1);
}

TEST_F(RelayDevice, SaveWhoseSecondWriteIsUnansweredStopsWithoutStore) {
    sim::SimModule& cpu = fitCpu();
    RelaySettings st;
    ASSERT_TRUE(ReadRelaySettings(st));
    bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
        // The size is tested first because at(2) needs a frame of at least three bytes.
        if (f.size() == 8 && std::uint8_t(f.at(0)) == 19 && f.at(2) == 8)
            return QByteArray();
        return std::nullopt;
    };
    bus.clearReceived();
    EXPECT_FALSE(SaveRelaySettings(st));
    EXPECT_EQ(cellFrames(19, 6).size(), 1);
    // How often the unanswered write was sent is left open; what counts is that neither another
    // cell nor the store command follows it.
    EXPECT_FALSE(cellFrames(19, 8).isEmpty());
    EXPECT_TRUE(cellFrames(19, 10).isEmpty());
    EXPECT_TRUE(framesOf(16).isEmpty());
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_EQ(cpu.storeCount, 0);
}

TEST_F(RelayDevice, StatusF9MeansBothRelaysOnAndPv3Off) {
    sim::SimModule& cpu = fitCpu();
    // A clear bit means that the relay is on. 0xF9 differs from 0xFF, everything off, in bits 1
    // and 2, so two relays are on; 0x07 sets both bits again and they go off.
    cpu.status[2] = 0xF9;
    ASSERT_TRUE(PollRelayStatus());
    EXPECT_EQ(outputLinesState().RelayStates, (std::array<bool, 3>{true, true, false}));
    EXPECT_TRUE(outputLinesState().ValveState);
    cpu.status[2] = 0x07;
    ASSERT_TRUE(PollRelayStatus());
    EXPECT_EQ(outputLinesState().RelayStates, (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(outputLinesState().ValveState);
    bus.faults().silent = true;
    EXPECT_FALSE(PollRelayStatus());
}

TEST_F(RelayDevice, TestSwitchesTheOutputOverAndTheStatusShowsIt) {
    sim::SimModule& cpu = fitCpu();
    cpu.status[2] = 0xFF; // everything off
    // The second argument is the present state, and the test sends the opposite: 136 = 128 + 8
    // switches output 1 on, and 8 without the 128 switches it off.
    StartOutputTest(1, false);
    EXPECT_EQ(cellFrames(16, 15), (QList<QByteArray>{bytes({16, 0, 15, 0, 1, 136, 0, 0})}));
    EXPECT_EQ(cellFrames(17, 15).size(), 1);
    ASSERT_TRUE(PollRelayStatus());
    EXPECT_TRUE(outputLinesState().RelayStates[1]);
    bus.clearReceived();
    StartOutputTest(1, true);
    EXPECT_EQ(cellFrames(16, 15), (QList<QByteArray>{bytes({16, 0, 15, 0, 1, 8, 0, 0})}));
    ASSERT_TRUE(PollRelayStatus());
    EXPECT_FALSE(outputLinesState().RelayStates[1]);
}

TEST_F(RelayDevice, FollowedRangeOfAnAnalogueOutput) {
    sim::SimModule& cpu = fitCpu();
    // Both limits are stored raised by 32768, low byte first: 206 + 256 * 127 = 32718 gives -50,
    // and 250 + 256 * 128 = 33018 gives 250. The step is a hundredth of the span, 300 / 100 = 3.
    cpu.setCell(91, {206, 127, 250, 128});
    const auto range = ReadFollowedOutputRange(5);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->xMin, -50);
    EXPECT_EQ(range->xMax, 250);
    EXPECT_DOUBLE_EQ(range->spanStep, 3);
    // Index 8 gives no range although the device would answer, and a silent device gives none for
    // a valid index.
    EXPECT_FALSE(ReadFollowedOutputRange(8));
    bus.faults().silent = true;
    EXPECT_FALSE(ReadFollowedOutputRange(0));
}

TEST(RelayPictures, KindByPinLayoutAndType) {
    struct Row {
        int variant, type;
        const char* kind;
    };
    // For types 27 and 230 the layout decides, and 255 falls back on the type: miniorvix for 27,
    // orvix for 230. Types 28, 29 and 224 have one picture kind whatever the layout. A layout that
    // is not known, such as 7, gives NoRelays.
    const Row rows[] = {
        {0, 230, "orvix"},    {1, 230, "miniorvix"},  {2, 230, "velird"}, {255, 27, "miniorvix"},
        {255, 230, "orvix"},  {7, 230, "NoRelays"},   {0, 28, "velirE"},  {1, 29, "velirE"},
        {2, 224, "orvixIII"}, {255, 224, "orvixIII"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RelayPictureKind(std::uint8_t(r.variant), std::uint8_t(r.type)),
                  QString::fromLatin1(r.kind))
            << r.variant << ' ' << r.type;
}

TEST(RelayPictures, OwnPictureElseNoRelaysElseNone) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("image")));
    // An empty file will do, because the path is chosen by whether the file exists and not by its
    // content.
    const auto touch = [&folder](const char* name) {
        QFile f(folder.filePath(QStringLiteral("image/") + QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(RelayPicturePath(folder.path(), 0, QStringLiteral("orvix"), true), QString());
    touch("NoRelays.jpg");
    EXPECT_EQ(RelayPicturePath(folder.path(), 0, QStringLiteral("orvix"), true),
              folder.filePath(QStringLiteral("image/NoRelays.jpg")));
    // NoRelays.jpg is still there, so this shows that the output's own picture takes precedence
    // over it.
    touch("R0_orvix_on.jpg");
    EXPECT_EQ(RelayPicturePath(folder.path(), 0, QStringLiteral("orvix"), true),
              folder.filePath(QStringLiteral("image/R0_orvix_on.jpg")));
}

// Every pin layout and type the window can meet finds a shipped picture of each output and
// state, and a device without known relays the shipped "no relays" picture.
TEST(RelayPictures, ShippedForEveryKindOutputAndState) {
    const QString shipped = ShippedResources();
    for (const auto& [variant, type] : {std::pair{0, 230}, {1, 230}, {2, 230}, {255, 27}, {0, 28}, {0, 224}})
        for (int output = 0; output < 3; ++output)
            for (bool on : {false, true}) {
                const QString kind = RelayPictureKind(std::uint8_t(variant), std::uint8_t(type));
                const QString path = RelayPicturePath(shipped, output, kind, on);
                // The full name is compared because a missing picture would still return a path,
                // that of NoRelays.jpg.
                EXPECT_TRUE(path.endsWith(QStringLiteral("/R%1_%2_%3.jpg")
                                              .arg(output)
                                              .arg(kind, on ? QStringLiteral("on") : QStringLiteral("off"))))
                    << path.toStdString();
                // Loading the file also proves that it can be decoded, since an unreadable image
                // has size 0 x 0.
                EXPECT_EQ(QImage(path).size(), QSize(160, 120)) << path.toStdString();
            }
    const QString none = RelayPicturePath(shipped, 0, RelayPictureKind(7, 230), true);
    EXPECT_TRUE(none.endsWith(QStringLiteral("/NoRelays.jpg"))) << none.toStdString();
    EXPECT_FALSE(QImage(none).isNull());
}

} // namespace
