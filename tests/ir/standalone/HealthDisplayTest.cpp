/*
 * Checks how a detector health byte turns into a bar, a value label and a special text, first as a
 * pure function and then in the dialog that polls the sensor. Bytes 0 to 10 count down from 10/10,
 * while 11 and 255 replace the bar with a text. Each new view is built from the one before, so
 * what a byte leaves alone carries over. The dialog and the window pass different options and
 * differ in the red value and in hiding the label.
 */
#include "ir/standalone/StandAloneFixture.h"

#include "core/Waits.h"
#include "ir/standalone/HealthPanel.h"
#include "ir/standalone/diaSensHealth.h"

#include <QLabel>
#include <QProgressBar>

namespace {

// The full view expected after one byte; bar and value are compared even when hidden, because they
// must survive for the next byte.
struct Expected {
    bool barShown;
    int bar;
    bool valueShown;
    QString value;
    bool red;
    bool specialShown;
    QString special;
};

// Each health byte after a display that showed 7 (3/10).
void check(const ir::HealthOptions& options, std::uint8_t health, const Expected& e) {
    // Starting from 7 gives 10 - 7 = 3, shown as 3/10. A later 3 in the results is therefore
    // carried over and not computed.
    const ir::HealthView before = ir::NextHealthView(7, ir::HealthView{}, options);
    const ir::HealthView v = ir::NextHealthView(health, before, options);
    SCOPED_TRACE(int(health));
    EXPECT_EQ(v.barShown, e.barShown);
    EXPECT_EQ(v.bar, e.bar);
    EXPECT_EQ(v.valueShown, e.valueShown);
    EXPECT_EQ(v.valueText, e.value);
    EXPECT_EQ(v.valueRed, e.red);
    EXPECT_EQ(v.specialShown, e.specialShown);
    EXPECT_EQ(v.specialText, e.special);
}

class HealthDisplay : public StandAloneFixture {
protected:
    void SetUp() override {
        StandAloneFixture::SetUp();
        LoadEnglishTexts();
    }
    void TearDown() override {
        resetAppState();
        StandAloneFixture::TearDown();
    }
};

TEST_F(HealthDisplay, TheDialogsHealthBytes) {
    // With these options 0/10 turns red and the value label stays visible beside a special text.
    // The window's options do the opposite in both points.
    const ir::HealthOptions dialog{false, true};
    const QString unavailable = QStringLiteral("Detector health not available");
    const QString checking = QStringLiteral("Detector health check in progress");
    check(dialog, 0, {true, 10, true, "10/10", false, false, ""});
    check(dialog, 10, {true, 0, true, "0/10", true, false, ""});
    // The special states keep the value label as it was.
    check(dialog, 11, {false, 3, true, "3/10", false, true, checking});
    check(dialog, 255, {false, 3, true, "3/10", false, true, unavailable});
    // 12 keeps bar and value from before and shows no text.
    check(dialog, 12, {true, 3, true, "3/10", false, false, ""});
}

TEST_F(HealthDisplay, TheWindowsHealthBytes) {
    const ir::HealthOptions window{true, false};
    const QString unavailable = QStringLiteral("Detector health not available");
    check(window, 0, {true, 10, true, "10/10", false, false, ""});
    check(window, 10, {true, 0, true, "0/10", false, false, ""});
    check(window, 11,
          {false, 3, false, "3/10", false, true, QStringLiteral("Detector health check in progress")});
    check(window, 255, {false, 3, false, "3/10", false, true, unavailable});
    // 12 hides only the value label.
    check(window, 12, {true, 3, false, "3/10", false, false, ""});
}

TEST_F(HealthDisplay, TheDialogReadsStatusPage1EverySecondFromTheFirstTick) {
    sensor->health = 255;
    diaSensHealth dialog;
    dialog.show();
    // Showing the dialog sends nothing; the first frame comes with the first tick.
    EXPECT_TRUE(frames().isEmpty());
    const auto* value = dialog.findChild<QLabel*>(QStringLiteral("Label4"));
    const auto* special = dialog.findChild<QLabel*>(QStringLiteral("Label3"));
    const auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_TRUE(value && special && bar);
    EXPECT_FALSE(value->isVisible());
    // The tick is called directly, so the test need not wait a second. The second call shows that
    // leaving a special state brings the bar back.
    dialog.Timer1_Timer();
    EXPECT_EQ(frames(), QList<QByteArray>{bytes({9, 0, 1, 0, 0, 0, 0, 0})});
    EXPECT_TRUE(special->isVisible());
    EXPECT_FALSE(bar->isVisible());
    sensor->health = 10;
    dialog.Timer1_Timer();
    EXPECT_FALSE(special->isVisible());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(value->text(), QStringLiteral("0/10"));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(dialog.timer().interval(), 1000);
    EXPECT_TRUE(dialog.timer().isActive());
}

} // namespace
