// One live reading of the two-channel IR module: what each command gives, where an unanswered
// one ends it, signals without a value, and the concentration by its decimal code.
#include "ir/engine/IrDeviceFixture.h"

#include "ir/engine/IrLiveReading.h"

#include <QLocale>

namespace {

using ir::LiveStep;

TEST(LiveConcentration, TheDecimalCodeScalesTheResult) {
    // The expected texts are written with a point and changed to the system's decimal sign, so the
    // table holds under any locale.
    const auto dec = [](const char* text) {
        return QString::fromLatin1(text).replace(u'.', QLocale::system().decimalPoint());
    };
    // Codes 1 to 4 move the point that many places to the left, and 255 multiplies by ten: 12345
    // gives 123450. Codes without a meaning here, such as 5 and 7, leave the number unscaled.
    // Small negative values keep sign and leading zero: -5 with code 2 is -0.05.
    const struct {
        std::uint8_t decimals;
        std::int32_t raw;
        const char* text;
        double value;
    } cases[] = {
        {0, 12345, "12345", 12345},      {1, 12345, "1234.5", 1234.5}, {2, 12345, "123.45", 123.45},
        {3, 12345, "12.345", 12.345},    {4, 12345, "1.2345", 1.2345}, {255, 12345, "123450", 123450},
        {7, 12345, "12345", 12345},      {5, 12345, "12345", 12345},   {2, -5, "-0.05", -0.05},
        {4, -32768, "-3.2768", -3.2768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ir::ConcentrationText(c.raw, c.decimals), dec(c.text)) << int(c.decimals) << " " << c.raw;
        EXPECT_DOUBLE_EQ(ir::ConcentrationValue(c.raw, c.decimals), c.value) << int(c.decimals);
    }
}

class LiveReading : public IrDeviceFixture {};

TEST_F(LiveReading, EveryValueOfTheModuleInItsOrder) {
    irModule->testGasPpm = 5000;
    const ir::IrLiveReading r = ir::ReadLiveValues();
    // Count is the end of the step list, so equality means that no step went unanswered.
    EXPECT_EQ(r.answered, int(LiveStep::Count));
    EXPECT_EQ(r.ch1, 665643);
    EXPECT_EQ(r.ch2, sim::SimIrModule::ReferenceCh2);
    EXPECT_EQ(r.normalised, irModule->normalised(bus.module(1)));
    EXPECT_EQ(r.concentration, 5000);
    EXPECT_EQ(r.temperatureSignal, sim::SimIrModule::TemperatureSignal);
    EXPECT_EQ(r.temperature, sim::SimIrModule::TemperatureHundredths);
    EXPECT_EQ(r.serial, "19000123");
    // The two signals go into the IR state as well as into the returned reading.
    EXPECT_EQ(irState().IrSignalCh1, 665643);
    EXPECT_EQ(irState().IrSignalCh2, sim::SimIrModule::ReferenceCh2);
    const QList<QByteArray> sent = frames();
    // Stops the test here if frames are missing, since the indexing below would run past the list.
    ASSERT_GE(sent.size(), 6);
    // The result of channel 0 is asked between the two signals: Ch1, result, then Ch2. A failure
    // at Ch2 therefore still leaves a concentration.
    EXPECT_EQ(sent[0], bytes({1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[1], bytes({2, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[2], bytes({1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[3], bytes({1, 1, 9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[4], bytes({2, 1, 9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[5], cellRead(3));
}

TEST_F(LiveReading, AnUnansweredCommandEndsTheReadingThere) {
    // A marker value, to show later that a missing answer does not touch the state.
    irState().IrSignalCh2 = 1;
    silence([](const QByteArray& f) { return isFrame(f, 1, 1); });
    const ir::IrLiveReading r = ir::ReadLiveValues();
    // Answered equals the number of the first step that failed, so the steps before it count as
    // reached and this one does not.
    EXPECT_EQ(r.answered, int(LiveStep::Ch2));
    EXPECT_TRUE(r.reached(LiveStep::Result));
    EXPECT_FALSE(r.reached(LiveStep::Ch2));
    EXPECT_TRUE(r.ch1);
    EXPECT_FALSE(r.temperature);
    // No answer keeps the older signal, unlike an answer with zero bytes, which clears it.
    EXPECT_EQ(irState().IrSignalCh2, 1);
    // Nothing is asked after the unanswered command but its own tries.
    for (const QByteArray& f : frames().mid(2))
        EXPECT_EQ(f, bytes({1, 1, 1, 0, 0, 0, 0, 0}));
}

TEST_F(LiveReading, ValueBytesOfZeroAreNoValue) {
    irState().IrSignalCh1 = 42; // an older reading
    SimModule& module = bus.module(1);
    // Ch1 and the result answer with all their value bytes 0.
    module.ownCommands = [inner = module.ownCommands](SimModule& m, bool mainUnit, const QByteArray& frame) {
        // The command byte is echoed, so this is a proper answer without a value and not a missing
        // one; other frames go on to the former handler.
        if (isFrame(frame, 1, 0) || isFrame(frame, 2, 0))
            return std::optional(bytes({frame.at(0), 0, 0, 0, 0, 0, 0, 0}));
        return inner(m, mainUnit, frame);
    };
    const ir::IrLiveReading r = ir::ReadLiveValues();
    // The reading runs to its end: zero bytes take away the value, not the step.
    EXPECT_EQ(r.answered, int(LiveStep::Count));
    EXPECT_FALSE(r.ch1);
    EXPECT_FALSE(r.concentration);
    EXPECT_FALSE(r.normalised);
    EXPECT_EQ(r.ch2, sim::SimIrModule::ReferenceCh2);
    // A Capture takes no value, never the older signal.
    EXPECT_EQ(irState().IrSignalCh1, std::nullopt);
    EXPECT_EQ(irState().IrSignalCh2, sim::SimIrModule::ReferenceCh2);
}

} // namespace
