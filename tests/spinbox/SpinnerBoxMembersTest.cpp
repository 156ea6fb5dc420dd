// The properties of the spin box as hosts use them, by name as well as by call.
#include "SpinnerBoxHost.h"

#include "spinbox/OleColor.h"

#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>

using Members = SpinnerBoxHost;

// Only the display is limited. -5 shows as 00:00:00 and 400000 as 99:59:59, while the stored
// seconds keep the number given.
TEST_F(Members, ValueSecondsShowsTheTimeWithin99HoursAndKeepsTheGivenOne) {
    const struct {
        qint32 seconds;
        const char* text;
    } cases[] = {{-5, "00:00:00"}, {3723, "01:02:03"}, {359999, "99:59:59"}, {400000, "99:59:59"}};
    for (const auto& c : cases) {
        // QObject::setProperty returns true only for a property declared in the class, so the
        // assertion also proves that the name is known to the meta-object.
        ASSERT_TRUE(box->setProperty("ValueSeconds", c.seconds));
        EXPECT_EQ(box->ValueTime(), QString::fromLatin1(c.text));
        EXPECT_EQ(box->StoredSeconds(), c.seconds);
    }
}

TEST_F(Members, ReadingAPartlyTypedBoxGivesItsUnderscoresAndCountsThemZero) {
    ASSERT_TRUE(box->setValueTime(QStringLiteral("12:3_:45")));
    EXPECT_EQ(box->property("ValueTime").toString(), QStringLiteral("12:3_:45"));
    // The half-typed minutes count as 0, not as 3 or 30: 12 * 3600 + 0 + 45 = 43245.
    EXPECT_EQ(box->property("ValueSeconds").toInt(), 43245);
    EXPECT_EQ(box->property("Minute").toInt(), 0);
    EXPECT_EQ(box->property("Hour").toInt(), 12);
    ASSERT_TRUE(box->setValueTime(QStringLiteral("00:07:00")));
    EXPECT_EQ(box->Minute(), 7);
}

// The new part is added to the others as seconds, which is why it may exceed its usual range: 75
// minutes become 4500 seconds, shown as 01:15:00. 150 hours are stored as 540000 but shown as
// 99:59:59. If the text still has an open position, the result is 0 and the new part is lost with
// it, as the case with 5 hours shows.
TEST_F(Members, SettingOnePartCarriesAndBecomesTheLastGoodTime) {
    const struct {
        const char* start;
        const char* property;
        int value;
        const char* text;
        qint32 stored;
    } cases[] = {
        {"00:00:00", "Hour", 150, "99:59:59", 540000}, {"00:00:00", "Minute", 75, "01:15:00", 4500},
        {"00:00:00", "Second", -1, "00:00:00", -1},    {"00:3_:00", "Hour", 5, "00:00:00", 0},
        {"01:02:03", "Second", 30, "01:02:30", 3750},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(box->setValueTime(QString::fromLatin1(c.start)));
        ASSERT_TRUE(box->setProperty(c.property, c.value));
        EXPECT_EQ(box->ValueTime(), QString::fromLatin1(c.text)) << c.property << " " << c.value;
        EXPECT_EQ(box->StoredSeconds(), c.stored) << c.property << " " << c.value;
    }
}

// A time needs two positions between the colons, eight characters in total, filled with digits or
// underscores. Refused text must leave the display alone and raise no Change, so the caller has
// only the return value to go by.
TEST_F(Members, TextsNotShapedLikeATimeAreRefusedAndChangeNothing) {
    box->setValueSeconds(61);
    events.clear();
    for (const char* text : {"0", "1:2:3", "12:34:567", "ab:cd:ef"})
        EXPECT_FALSE(box->setValueTime(QString::fromLatin1(text))) << text;
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:01:01"));
    EXPECT_TRUE(events.isEmpty());
}

// A true result does not mean that the text changed: a number below Min is skipped and still
// counts as success. The limits are set between the calls because each is meant for the call after
// it.
TEST_F(Members, ValueWritesPlainNumbersWhichTheMaskRefuses) {
    box->setValueSeconds(61);
    events.clear();
    EXPECT_FALSE(box->setValue(QStringLiteral("abc"))); // becomes "0", refused
    box->setMax(100);
    EXPECT_FALSE(box->setValue(QStringLiteral("500"))); // "500" is refused before Max applies
    box->setMin(10);
    EXPECT_TRUE(box->setValue(QStringLiteral("5"))); // below Min: nothing to write
    EXPECT_EQ(box->Value(), QStringLiteral("00:01:01"));
    EXPECT_TRUE(events.isEmpty());
}

// Setting the text shows 00:10:00 but leaves 60 stored, and the refused 7 changes neither. The
// arrow steps from the text, not from the stored number, so 600 + 1 = 601 is stored.
TEST_F(Members, OnlySecondsPartsAndArrowsSetTheLastGoodTime) {
    box->setValueSeconds(60);
    ASSERT_TRUE(box->setValueTime(QStringLiteral("00:10:00")));
    box->setValue(QStringLiteral("7"));
    EXPECT_EQ(box->StoredSeconds(), 60);
    QTest::mouseClick(upButton(), Qt::LeftButton);
    EXPECT_EQ(box->StoredSeconds(), 601);
}

TEST_F(Members, EachTextChangeRaisesChangeOnce) {
    box->setValueSeconds(3723);
    box->setValueSeconds(3723); // same text: no change
    box->setHour(2);
    // Three calls make two changes: 00:00:00 to 01:02:03, then to 02:02:03. The repeated value in
    // between raises nothing.
    EXPECT_EQ(events, (QStringList{"Change", "Change"}));
}

TEST_F(Members, DisablingGreysTheEditAndEnablingMakesItWhiteWhateverItsColour) {
    box->setBackColor(0x000000FF);
    EXPECT_EQ(text()->palette().color(QPalette::Base), QColor(255, 0, 0));

    ASSERT_TRUE(box->setProperty("Enabled", false));
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(text()->isEnabled());
    EXPECT_FALSE(upButton()->isEnabled());
    EXPECT_EQ(box->BackColor(), OleColors::ButtonFace);
    // The box is disabled too, so the Active group is named explicitly; the current group would be
    // the disabled one.
    EXPECT_EQ(text()->palette().color(QPalette::Disabled, QPalette::Base),
              box->palette().color(QPalette::Active, QPalette::Button));
    QTest::mouseClick(upButton(), Qt::LeftButton);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:00:00"));

    box->setEnabled(true);
    EXPECT_TRUE(box->Enabled());
    // The red set at the start is not brought back. Enabling writes white, and a host that wants
    // its own colour must set it again.
    EXPECT_EQ(box->BackColor(), OleColors::White);
    EXPECT_EQ(text()->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
}

// The outcome may depend only on the flag being set, not on the earlier state. Setting the flag to
// the value it already has must therefore still repaint the background, as for a disabled box that
// was coloured afterwards.
TEST(SpinnerBoxEnabled, SettingTheFlagGivesTheBackgroundOfThatStateWhateverCameBefore) {
    using SetUp = std::function<void(SpinnerBox&)>;
    const SetUp coloured = [](SpinnerBox& b) { b.setBackColor(0x000000FF); };
    const SetUp disabledThenColoured = [](SpinnerBox& b) {
        b.setEnabled(false);
        b.setBackColor(0x0000FF00);
    };
    const struct {
        const char* before;
        SetUp setUp;
        bool enabled;
    } cases[] = {
        {"enabled with a colour of its own", coloured, true},
        {"disabled", [](SpinnerBox& b) { b.setEnabled(false); }, true},
        {"disabled, then coloured", disabledThenColoured, true},
        {"disabled through the base class, then coloured",
         [](SpinnerBox& b) {
             // QWidget::setEnabled is not virtual, so the cast bypasses the box's own setter and
             // the flag changes without its colour handling.
             static_cast<QWidget&>(b).setEnabled(false);
             b.setBackColor(0x0000FF00);
         },
         true},
        {"disabled, then coloured", disabledThenColoured, false},
        {"enabled with a colour of its own", coloured, false},
    };
    for (const auto& c : cases) {
        for (const bool byName : {true, false}) {
            // A new box for both ways of setting the flag keeps the first run from preparing the
            // state for the second.
            SpinnerBox box;
            c.setUp(box);
            if (byName)
                ASSERT_TRUE(box.setProperty("Enabled", c.enabled));
            else
                box.setEnabled(c.enabled);
            const std::string what = std::string(c.before) +
                                     (byName ? ", Enabled set by name to " : ", setEnabled called with ") +
                                     (c.enabled ? "true" : "false");
            const auto* text = box.findChild<QLineEdit*>(QStringLiteral("Text1"));
            EXPECT_EQ(box.Enabled(), c.enabled) << what;
            if (c.enabled) {
                EXPECT_EQ(box.BackColor(), OleColors::White) << what;
                EXPECT_EQ(text->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white)) << what;
            } else {
                EXPECT_EQ(box.BackColor(), OleColors::ButtonFace) << what;
                EXPECT_EQ(text->palette().color(QPalette::Disabled, QPalette::Base),
                          box.palette().color(QPalette::Active, QPalette::Button))
                    << what;
            }
        }
    }
}

// Qt disables the children of a disabled window, so the edit reports disabled. The box's own flag
// stays true, and since its setter was not called, the green background survives both changes.
TEST_F(Members, ADisabledWindowLeavesTheBoxFlagAndColoursAlone) {
    box->setBackColor(0x0000FF00);
    window.setEnabled(false);
    EXPECT_TRUE(box->Enabled());
    EXPECT_FALSE(text()->isEnabled());
    EXPECT_EQ(box->BackColor(), 0x0000FF00u);
    window.setEnabled(true);
    EXPECT_EQ(box->BackColor(), 0x0000FF00u);
}

TEST_F(Members, ForeColourColoursTheText) {
    box->setForeColor(0x00FF0000);
    EXPECT_EQ(text()->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(box->ForeColor(), 0x00FF0000u);
}

// Both setters accept a value and drop it. Setting by name still returns true, so success there
// does not show that the value was kept.
TEST_F(Members, AlignmentAlwaysReadsLeft) {
    box->setAlignment(SpinnerBox::AligState::A_Center);
    EXPECT_EQ(box->Alignment(), SpinnerBox::AligState::A_Left);
    ASSERT_TRUE(box->setProperty("Alignment", QVariant::fromValue(SpinnerBox::AligState::A_Right)));
    EXPECT_EQ(box->property("Alignment").value<SpinnerBox::AligState>(), SpinnerBox::AligState::A_Left);
}

TEST_F(Members, FontPropertiesSetTheEditsFont) {
    box->setFontName(QStringLiteral("DejaVu Sans"));
    box->setFontSize(12.5f);
    // The font is read back after name and size were set, so handing the changed copy to
    // setFontObject keeps both.
    QFont bold = box->Font();
    bold.setBold(true);
    bold.setUnderline(true);
    box->setFontObject(bold);
    EXPECT_EQ(text()->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(box->FontSize(), 12.5f);
    EXPECT_TRUE(box->FontBold());
    EXPECT_TRUE(box->FontUnderline());
    EXPECT_FALSE(box->FontItalic());
    EXPECT_FALSE(box->FontStrikethru());
}

// Zero, negative, non-finite and far too large sizes must leave the previous size in place, so a
// usable 10 is set first to make a change visible.
TEST_F(Members, FontSizesThatAreNoSizeAreIgnored) {
    box->setFontSize(10);
    for (float size : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(), 1e30f})
        box->setFontSize(size);
    EXPECT_EQ(box->FontSize(), 10.0f);
}

// Built apart from the fixture's box, so that neither the layout nor the window has touched it.
// Max and Min start at 0, which sets no limit.
TEST_F(Members, ANewBoxStartsAtZeroWithItsDefaults) {
    SpinnerBox fresh;
    EXPECT_EQ(fresh.ValueTime(), QStringLiteral("00:00:00"));
    EXPECT_EQ(fresh.StoredSeconds(), 0);
    EXPECT_EQ(fresh.Max(), 0.0f);
    EXPECT_EQ(fresh.Min(), 0.0f);
    EXPECT_EQ(fresh.Increment(), 1.0f);
    EXPECT_EQ(fresh.Decimals(), 0);
    EXPECT_EQ(fresh.UpDown_Pos(), SpinnerBox::UpDownPos::P_Right);
    EXPECT_EQ(fresh.BorderStyle(), SpinnerBox::Border_Style::None);
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_EQ(fresh.BackColor(), OleColors::White);
}
