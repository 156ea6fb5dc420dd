// Typing a time and leaving the box, the arrows, and the key and mouse events.
#include "SpinnerBoxHost.h"

#include "spinbox/PropertyBag.h"

using Editing = SpinnerBoxHost;

// One case of typing over a known time. Shown and stored are separate because the text stops at
// 99:59:59 while the stored seconds may be larger.
struct TypedTime {
    qint32 before;     // the last good time before typing
    const char* keys;  // typed over the selected text
    const char* shown; // after leaving the box
    qint32 stored;
};

// Stable, readable test names: the time before and the keys typed.
void PrintTo(const TypedTime& t, std::ostream* out) {
    *out << t.before << "_typed_" << t.keys;
}

// The host fixture supplies the window and the event log, the parameter interface the case.
// GoogleTest builds a new fixture for each case, so no typing carries over.
class TypingAndLeaving : public SpinnerBoxHost, public ::testing::WithParamInterface<TypedTime> {};

TEST_P(TypingAndLeaving, KeepsAValidTimeOrRestoresTheLastGoodOneThenRaisesLost) {
    const TypedTime& c = GetParam();
    box->setValueSeconds(c.before);
    typeOver(QString::fromLatin1(c.keys));
    EXPECT_EQ(box->StoredSeconds(), c.before) << "typing alone commits nothing";

    QString textWhenLost;
    // The text is captured inside the handler, since a check after leave() could not tell whether
    // the commit came before or after Lost.
    QObject::connect(box, &SpinnerBox::Lost, box, [&] { textWhenLost = box->ValueTime(); });
    // Setting the start time and typing have already logged Change events. Clearing the log here
    // leaves only what the loss of focus raises.
    events.clear();
    leave();
    EXPECT_EQ(box->ValueTime(), QString::fromLatin1(c.shown));
    EXPECT_EQ(box->StoredSeconds(), c.stored);
    EXPECT_EQ(events.count(QStringLiteral("Lost")), 1);
    EXPECT_EQ(events.last(), QStringLiteral("Lost"));
    EXPECT_EQ(textWhenLost, QString::fromLatin1(c.shown)) << "Lost comes after the commit";
}

// Valid text is stored as seconds: 12:34:56 is 43200 + 2040 + 56 = 45296. Text with 60 minutes, 60
// seconds or open positions is dropped for the last good time. In the last case that time is
// 400000, which is shown as 99:59:59 but stays stored unchanged.
INSTANTIATE_TEST_SUITE_P(SpinnerBox, TypingAndLeaving,
                         ::testing::Values(TypedTime{0, "995959", "99:59:59", 359999},
                                           TypedTime{0, "123456", "12:34:56", 45296},
                                           TypedTime{0, "126000", "00:00:00", 0},     // 60 minutes
                                           TypedTime{0, "000060", "00:00:00", 0},     // 60 seconds
                                           TypedTime{600, "126000", "00:10:00", 600}, // the last good time
                                           TypedTime{600, "1", "00:10:00", 600},      // 1_:__:__
                                           TypedTime{400000, "1", "99:59:59", 400000}));

TEST_F(Editing, TypingRaisesChangeAndShowsTheUntypedPositions) {
    typeOver(QStringLiteral("12"));
    EXPECT_EQ(box->ValueTime(), QStringLiteral("12:__:__"));
    // Two keys give at least two changes. The bound is open upwards, so an additional Change for
    // replacing the selected text is accepted.
    EXPECT_GE(events.count(QStringLiteral("Change")), 2);
    EXPECT_FALSE(events.contains(QStringLiteral("Lost")));
}

// Loading fills the text but leaves the stored seconds at 0. The invalid 12:60:00 therefore falls
// back to 00:00:00 and not to the loaded 00:10:00.
TEST_F(Editing, ALoadedTimeIsNotTheLastGoodTime) {
    VariantMapPropertyBag bag({{QStringLiteral("Value"), QStringLiteral("00:10:00")}});
    box->ReadProperties(bag);
    ASSERT_EQ(box->ValueTime(), QStringLiteral("00:10:00"));
    typeOver(QStringLiteral("126000"));
    leave();
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:00:00"));
}

TEST_F(Editing, SwitchingWindowsDoesNotEndTheTyping) {
    typeOver(QStringLiteral("12"));
    // The event is sent straight to the edit with the reason Qt uses when another window becomes
    // active. If it counted as leaving the box, the unfinished 12 would be replaced by the last
    // good time and Lost would be raised.
    QFocusEvent windowSwitch(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(text(), &windowSwitch);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("12:__:__"));
    EXPECT_FALSE(events.contains(QStringLiteral("Lost")));
}

// The name becomes the last part of the test name, so it may hold only characters GoogleTest
// accepts there.
struct ArrowCase {
    SpinnerBox::UpDownPos position;
    const char* name;
};

class ArrowsOnEitherSide : public SpinnerBoxHost, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowsOnEitherSide, SitOnTheirSideAndStepBySeconds) {
    box->setUpDown_Pos(GetParam().position);
    const bool left = GetParam().position == SpinnerBox::UpDownPos::P_Left;
    // Both rectangles are mapped to the box's coordinates, because positions relative to different
    // parents could not be compared.
    const QRect arrowArea(arrows()->mapTo(box, QPoint(0, 0)), arrows()->size());
    const QRect textArea(text()->mapTo(box, QPoint(0, 0)), text()->size());
    EXPECT_EQ(arrowArea.center().x() < textArea.center().x(), left);

    // What a user clicks there is the arrow, not the edit beside it.
    const QPoint upPoint = upButton()->mapTo(box, upButton()->rect().center());
    const QPoint downPoint = downButton()->mapTo(box, downButton()->rect().center());
    // In the layout the two parts overlap: with the arrows on the right of a 1500 twip box, the
    // text ends at 1270 and the arrows start at 1245. The arrows must therefore lie above the
    // edit, or clicks near their edge would reach the text.
    EXPECT_EQ(box->childAt(upPoint), upButton());
    EXPECT_EQ(box->childAt(downPoint), downButton());

    box->setValueSeconds(60);
    events.clear();
    QTest::mouseClick(upButton(), Qt::LeftButton);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:01:01"));
    // The new text is written first, so handlers of UpClick and UpScroll already see the stepped
    // time.
    EXPECT_EQ(events, (QStringList{"Change", "UpClick", "UpScroll"}));
    events.clear();
    QTest::mouseClick(downButton(), Qt::LeftButton);
    QTest::mouseClick(downButton(), Qt::LeftButton);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:00:59"));
    EXPECT_EQ(events,
              (QStringList{"Change", "DownCLick", "DownScroll", "Change", "DownCLick", "DownScroll"}));
    EXPECT_EQ(box->StoredSeconds(), 59);
}

INSTANTIATE_TEST_SUITE_P(SpinnerBox, ArrowsOnEitherSide,
                         ::testing::Values(ArrowCase{SpinnerBox::UpDownPos::P_Right, "Right"},
                                           ArrowCase{SpinnerBox::UpDownPos::P_Left, "Left"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused step raises neither click nor scroll events. Upwards, 60 + 30 = 90 is within 100, but
// 90 + 30 = 120 is not. Downwards, 12 - 5 = 7 is below 10. The value stays where it was and is not
// moved to the limit.
TEST_F(Editing, AStepThatTheLimitRefusesRaisesNothing) {
    box->setMax(100);
    box->setIncrement(30);
    box->setValueSeconds(60);
    events.clear();
    QTest::mouseClick(upButton(), Qt::LeftButton);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:01:30"));
    events.clear();
    QTest::mouseClick(upButton(), Qt::LeftButton);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:01:30"));
    EXPECT_TRUE(events.isEmpty());

    box->setMin(10);
    box->setIncrement(5);
    box->setValueSeconds(12);
    events.clear();
    QTest::mouseClick(downButton(), Qt::LeftButton);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:00:12"));
    EXPECT_TRUE(events.isEmpty());
}

// Unlike a refused step, these steps are carried out and merely end in the same text, so only
// Change is missing. 359999 + 1 is still shown as 99:59:59 and 0 - 1 as 00:00:00. Max and Min are
// 0 at first and do not limit the step.
TEST_F(Editing, AStepThatLeavesTheTextAsItWasStillRaisesBothEvents) {
    box->setValueSeconds(359999);
    events.clear();
    QTest::mouseClick(upButton(), Qt::LeftButton);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("99:59:59"));
    EXPECT_EQ(events, (QStringList{"UpClick", "UpScroll"}));

    box->setValueSeconds(0);
    events.clear();
    QTest::mouseClick(downButton(), Qt::LeftButton);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:00:00"));
    EXPECT_EQ(events, (QStringList{"DownCLick", "DownScroll"}));

    box->setMax(100);
    box->setIncrement(0.5f);
    box->setValueSeconds(10);
    events.clear();
    QTest::mouseClick(upButton(), Qt::LeftButton); // 10.5 goes to the even 10
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:00:10"));
    EXPECT_EQ(events, (QStringList{"UpClick", "UpScroll"}));
}

TEST_F(Editing, ArrowsStepTheTypedTextWithoutEndingTheTyping) {
    typeOver(QStringLiteral("1"));
    // A part with an open position counts as zero, so 1_ hours and 2_ minutes add nothing and the
    // step gives 0 + 1 = 1 second.
    ASSERT_TRUE(box->setValueTime(QStringLiteral("1_:2_:__")));
    events.clear();
    QTest::mouseClick(upButton(), Qt::LeftButton);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("00:00:01"));
    EXPECT_EQ(box->StoredSeconds(), 1);
    // The edit must keep the focus through the click, because losing it would end the typing and
    // raise Lost.
    EXPECT_TRUE(text()->hasFocus());
    EXPECT_FALSE(events.contains(QStringLiteral("Lost")));
}

TEST_F(Editing, HostsSeeTheKeysAndMayCancelOrReplaceThem) {
    QList<std::pair<int, int>> downs, ups;
    // The handlers get references, and what they leave in them decides what the edit receives: 0
    // cancels the key, another character replaces it. The code is logged before it is changed, so
    // the lists hold the key as it arrived.
    QObject::connect(box, &SpinnerBox::KeyDown, box, [&](int& code, int& shift) {
        downs.append({code, shift});
        if (code == 46) // Delete
            code = 0;
    });
    QObject::connect(box, &SpinnerBox::KeyUp, box, [&](int& code, int& shift) { ups.append({code, shift}); });
    QObject::connect(box, &SpinnerBox::KeyPress, box, [](int& ascii) {
        if (ascii == '9')
            ascii = 0;
        else if (ascii == '5')
            ascii = '7';
    });

    box->setValueSeconds(3723); // 01:02:03
    box->setFocus();
    // With an input mask the edit overwrites at the cursor. From position 0 the replaced key turns
    // the leading 0 into 7, giving 71:02:03.
    text()->setCursorPosition(0);
    QTest::keyClick(text(), Qt::Key_Delete);
    EXPECT_EQ(box->ValueTime(), QStringLiteral("01:02:03")) << "Delete cancelled";
    QTest::keyClick(text(), '9');
    EXPECT_EQ(box->ValueTime(), QStringLiteral("01:02:03")) << "9 cancelled";
    QTest::keyClick(text(), '5');
    EXPECT_EQ(box->ValueTime(), QStringLiteral("71:02:03")) << "5 typed as 7";
    QTest::keyClick(text(), '4', Qt::ShiftModifier);

    // Shift comes as a key of its own around the shifted 4.
    EXPECT_EQ(downs, (QList<std::pair<int, int>>{{46, 0}, {57, 0}, {53, 0}, {16, 1}, {52, 1}}));
    // A cancelled key still raises KeyUp. The 5 is reported as 53 although 7 was typed, since only
    // KeyPress replaced it. Shift counts as held in its own press but no longer in its own
    // release.
    EXPECT_EQ(ups, (QList<std::pair<int, int>>{{46, 0}, {57, 0}, {53, 0}, {52, 1}, {16, 0}}));
}

TEST_F(Editing, TooSmallBoxesGrowUnlessTheArrowsHaveNoSide) {
    QWidget holder;
    auto* spin = new SpinnerBox(&holder);
    holder.show();
    spin->resize(20, 13); // 300 x 200 twips
    EXPECT_EQ(spin->size(), QSize(33, 19));

    spin->resize(150, 40);
    const QRect textBefore = spin->findChild<QLineEdit*>(QStringLiteral("Text1"))->geometry();
    const QRect arrowsBefore = spin->findChild<QWidget*>(QStringLiteral("UpDown1"))->geometry();
    // The value 2 is neither left nor right. Without a side there is no layout, so the box is not
    // enlarged to the minimum and its parts keep their geometry.
    spin->setUpDown_Pos(static_cast<SpinnerBox::UpDownPos>(2));
    spin->resize(20, 13);
    EXPECT_EQ(spin->size(), QSize(20, 13));
    EXPECT_EQ(spin->findChild<QLineEdit*>(QStringLiteral("Text1"))->geometry(), textBefore);
    EXPECT_EQ(spin->findChild<QWidget*>(QStringLiteral("UpDown1"))->geometry(), arrowsBefore);
}

// Qt holds back the resize event of a hidden widget until it is shown, so the growth to 33 by 19
// pixels happens only then. The frame inside must follow the enlarged size, not the 20 by 13 that
// was asked for.
TEST_F(Editing, ABoxSizedWhileHiddenGrowsWhenShown) {
    SpinnerBox hidden;
    hidden.resize(20, 13);
    hidden.show();
    EXPECT_EQ(hidden.size(), QSize(33, 19));
    const QWidget* picture = hidden.findChild<QWidget*>(QStringLiteral("Picture1"));
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 33, 19));
}

TEST_F(Editing, TheSurfaceOutsideThePartsRaisesMouseEventsInTwips) {
    QWidget holder;
    auto* spin = new SpinnerBox(&holder);
    spin->resize(200, 30);
    spin->setUpDown_Pos(static_cast<SpinnerBox::UpDownPos>(2)); // the parts stay as they are
    spin->resize(300, 60);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    // The point has to lie on the bare surface, otherwise a child would get the click and the
    // checks below would say nothing about the box.
    ASSERT_EQ(spin->childAt(250, 45), nullptr);

    QList<QList<float>> downs;
    QObject::connect(spin, &SpinnerBox::MouseDown, spin, [&](int& button, int& shift, float& x, float& y) {
        downs.append({float(button), float(shift), x, y});
    });
    int ups = 0;
    QObject::connect(spin, &SpinnerBox::MouseUp, spin, [&](int&, int&, float&, float&) { ++ups; });
    QTest::mouseClick(spin, Qt::RightButton, Qt::ControlModifier, QPoint(250, 45));
    ASSERT_EQ(downs.size(), 1);
    // Right button is 2, Ctrl is 2, and the position is converted at 15 twips per pixel: 250 * 15
    // = 3750 and 45 * 15 = 675.
    EXPECT_EQ(downs[0], (QList<float>{2, 2, 3750, 675}));
    EXPECT_EQ(ups, 1);

    // A click on a part belongs to the part.
    QTest::mouseClick(spin->findChild<QLineEdit*>(QStringLiteral("Text1")), Qt::LeftButton);
    EXPECT_EQ(downs.size(), 1);
}
