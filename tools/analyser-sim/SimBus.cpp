/*
 * Plays the device end of a serial line. respond() records a command frame, lets the script or
 * answerFrame() build the answer and then bends it by the faults that are set. answerFrame() picks
 * the analogue-output module, the DKM or the analysers by frame length and first byte; for
 * analysers the address byte selects device and slot, and answerModule() tries faults and the
 * module's own commands before the common ones. The answer methods share the bus state and take no
 * lock themselves: they run under the one respond() holds.
 */
#include "SimBus.h"

#include "SimAnalogueInputs.h"
#include "SimBlockDescriptors.h"
#include "SimCpuGen3.h"
#include "SimCycle.h"
#include "SimDisplays.h"
#include "SimIrModule.h"
#include "SimLogger.h"
#include "SimMainSettings.h"
#include "SimMemories.h"
#include "SimNewerIrModule.h"
#include "SimOutputs.h"
#include "SimPressurePoints.h"
#include "SimSlotModules.h"

#include <QDateTime>
#include <QMutexLocker>

namespace sim {

namespace {

// Takes ints so that literals, byte fields and looked-up memory values can be mixed in one list;
// the low eight bits of each are kept.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v & 0xFF));
    return out;
}

// The PC's clock as the main unit keeps it: cell 0 seconds, minutes, hours; cell 4 day, month, year.
Cell pcClockCell(std::uint16_t cell) {
    const QDateTime now = QDateTime::currentDateTime();
    // Any number other than 0 yields the date, so the caller has to restrict itself to cells 0 and
    // 4, as command 17 does.
    if (cell == 0)
        return {bcd(now.time().second()), bcd(now.time().minute()), bcd(now.time().hour()), 0};
    return {bcd(now.date().day()), bcd(now.date().month()), bcd(now.date().year() % 100), 0};
}

} // namespace

qint64 wireMicros(qsizetype bytes, qint32 baud) {
    // Ten bits go over the wire per byte: start, eight data bits and stop. 16 bytes at 9600 baud
    // take 16 x 10 x 1000000 / 9600 = 16666 microseconds. A baud rate of 0 or below means no
    // pacing.
    return baud > 0 ? qint64(bytes) * 10 * 1000000 / baud : 0;
}

QList<SimReply::Part> SimReply::parts() const {
    if (bytes.isEmpty())
        return {};
    // A split point at or past the end gives a single part, so the second part is never empty.
    if (splitAfterBytes <= 0 || splitAfterBytes >= bytes.size())
        return {{bytes, delayMicros}};
    // The second delay includes the first: with a delay of 1000 microseconds and a gap of 20 ms
    // the parts get 1000 and 21000.
    return {{bytes.left(splitAfterBytes), delayMicros},
            {bytes.mid(splitAfterBytes), delayMicros + qint64(splitGapMs) * 1000}};
}

SimBus::SimBus() {
    // Indexing creates the entry, so a new bus already has one analyser at address 0.
    analysers_[0];
}

QList<QByteArray> SimBus::received() const {
    QMutexLocker lock(&mutex_);
    // The copy is made while the lock is held, so the caller's list does not change as further
    // frames arrive.
    return received_;
}

void SimBus::clearReceived() {
    QMutexLocker lock(&mutex_);
    received_.clear();
}

SimReply SimBus::respond(const QByteArray& frame, qint32 baud) {
    QMutexLocker lock(&mutex_);
    // Recorded ahead of the silence check, so a test can still see what was sent to a bus that
    // does not answer.
    received_.append(frame);
    SimReply reply;
    if (faults_.silent)
        return reply;
    // The script runs with mutex_ held. An empty optional from it passes the frame on to the
    // simulated devices, while an empty byte array counts as its answer and means silence.
    const std::optional<QByteArray> scripted = script ? script(frame) : std::nullopt;
    reply.bytes = scripted ? *scripted : answerFrame(frame, baud);
    // Leaving here keeps the fault counters untouched, so they count down on answered frames and
    // not on ones that nobody answers.
    if (reply.bytes.isEmpty())
        return reply;
    // 0 switches the fault off, a positive count is used up answer by answer, and a negative one
    // lasts. Flipping the top bit turns an echo of 17 into 145.
    if (faults_.wrongEchoCount != 0) {
        reply.bytes[0] = char(reply.bytes.at(0) ^ 0x80);
        if (faults_.wrongEchoCount > 0)
            --faults_.wrongEchoCount;
    }
    if (faults_.extraByte)
        reply.bytes.append('\0');
    // Cutting follows the extra byte, so truncating to 8 removes that byte again from an 8-byte
    // answer. 0 empties the answer, and a negative value switches the cut off.
    if (faults_.truncateTo >= 0)
        reply.bytes.truncate(faults_.truncateTo);
    qint64 lateMs = 0;
    if (faults_.lateCount != 0) {
        lateMs = faults_.lateMs;
        if (faults_.lateCount > 0)
            --faults_.lateCount;
    }
    // The wire time covers the request and the answer in its final length, after an extra byte or
    // a cut.
    reply.delayMicros = lateMs * 1000 + wireMicros(frame.size() + reply.bytes.size(), faults_.paceBaud);
    reply.splitAfterBytes = faults_.splitAfterBytes;
    reply.splitGapMs = faults_.splitGapMs;
    return reply;
}

QByteArray SimBus::answerFrame(const QByteArray& frame, qint32 baud) {
    // A module behind the DKM does not hear bare five-byte frames; it is reached through the 14/9
    // wrapper below.
    if (frame.size() == 5)
        return aoModule_.behindDkm ? QByteArray() : answerAoModule(frame);
    if (frame.size() != 8)
        return {};
    if (frameByte(frame, 0) == 13)
        return answerDkm(frame);
    // Bytes 3 to 7 of the wrapper are the five-byte frame for the output module. Without a DKM the
    // frame goes on to the analysers, where address 9 means device 0, slot 9, and gets no answer.
    if (frameByte(frame, 0) == 14 && frameByte(frame, 1) == 9 && dkm_.present) {
        QByteArray inner = aoModule_.behindDkm ? answerAoModule(frame.mid(3, 5)) : QByteArray();
        // Five 0xFF bytes stand in when the module gives no answer, so the wrapper's own answer
        // keeps its eight bytes.
        if (inner.size() != 5)
            inner = QByteArray(5, char(0xFF));
        return bytes({14, 9, 0}) + inner;
    }
    return answerAnalysers(frame, baud);
}

QByteArray SimBus::answerAnalysers(const QByteArray& frame, qint32 baud) {
    const std::uint8_t address = frameByte(frame, 1);
    // The high half of the address is the device and the low half the slot: 0x21 is device 2, slot
    // 1. Slot 0 is the main unit.
    const std::uint8_t device = address / 16;
    const std::uint8_t slot = address % 16;
    if (slot > 3)
        return {};
    // Answers of all analysers that feel addressed are joined, as they would share one line.
    QByteArray answers;
    std::optional<std::uint8_t> stored;
    for (auto& [rs485Address, analyser] : analysers_) {
        if (rs485Address != device && !(device == 0 && analyser.answersDeviceZero))
            continue;
        // A baud rate of 0 on either side means the speed is not checked; otherwise a mismatch
        // makes the analyser deaf to the frame.
        if (analyser.baud != 0 && baud != 0 && analyser.baud != baud)
            continue;
        SimModule& module = analyser.modules[slot];
        if (!module.present())
            continue;
        answers += answerModule(module, slot == 0, frame);
        if (slot == 0 && frameByte(frame, 0) == 0 && frameByte(frame, 2) == 0)
            stored = rs485Address;
    }
    // Done after the loop, because it takes an entry out of the map that the loop is walking.
    if (stored)
        followAddressChange(*stored);
    return answers;
}

void SimBus::followAddressChange(std::uint8_t rs485Address) {
    // The high half of byte 3 in cell 5 holds the address, so 0x30 asks for address 3. Address 0,
    // the present address and one already taken leave the analyser where it is.
    const std::uint8_t wanted = analysers_[rs485Address].modules[0].cell(5)[3] / 16;
    if (wanted == 0 || wanted == rs485Address || analysers_.count(wanted) > 0)
        return;
    // Moving the map node changes the key without moving the analyser itself, which keeps the
    // pointer held by the block-descriptor commands valid.
    auto node = analysers_.extract(rs485Address);
    node.key() = wanted;
    analysers_.insert(std::move(node));
}

// Creates the analyser if the address is new. Cell 5 is written to match the map key (address 2
// gives 32), so a later store command finds nothing to change; bytes 0 to 2 of the cell stay as
// they were.
SimAnalyser& SimBus::placeOnBus(std::uint8_t rs485Address) {
    SimAnalyser& analyser = analysers_[rs485Address];
    Cell c = analyser.modules[0].cell(5);
    c[3] = std::uint8_t(rs485Address * 16);
    analyser.modules[0].setCell(5, c);
    return analyser;
}

QByteArray SimBus::answerDkm(const QByteArray& frame) {
    if (!dkm_.present)
        return {};
    // The module's own commands come first; what they leave unanswered is handled by the switch.
    if (auto own = answerDkmModule(dkm_.own, dkm_.firmware, frame))
        return *own;
    switch (frameByte(frame, 1)) {
    case 9:
        return bytes({13, 9, 0, dkm_.firmware[0], dkm_.firmware[1], 0, 0, 0});
    case 17: {
        // Each row is 16 bytes, so 2 rows answer with 32, zero except for the clock at the start
        // of memory type 2. Zero rows give an empty answer, and the check on rows keeps the clock
        // from being written into it.
        const int rows = frameByte(frame, 5);
        QByteArray out(rows * 16, '\0');
        if (frameByte(frame, 4) == 2 && rows > 0)
            for (int i = 0; i < 6; ++i)
                out[i] = char(dkm_.clock[i]);
        return out;
    }
    case 22:
        for (int i = 0; i < 6; ++i)
            dkm_.clock[i] = frameByte(frame, 2 + i);
        ++dkm_.clockSets;
        return frame;
    default:
        return {};
    }
}

QByteArray SimBus::answerAoModule(const QByteArray& frame) {
    if (!aoModule_.present)
        return {};
    const std::uint16_t address = std::uint16_t(frameByte(frame, 2) | (frameByte(frame, 3) << 8));
    // Looks up without creating entries: an address never written reads as 0. The cast wraps the
    // address, so the byte after 65535 is the one at 0.
    const auto memoryAt = [this](int a) {
        const auto found = aoModule_.memory.find(std::uint16_t(a));
        return found == aoModule_.memory.end() ? 0 : found->second;
    };
    switch (frameByte(frame, 0)) {
    case 0:
        return bytes({0, 0, 0, 0, 0});
    case 5:
        return bytes(
            {5, memoryAt(address), memoryAt(address + 1), memoryAt(address + 2), memoryAt(address + 3)});
    case 6:
        aoModule_.memory[address] = frameByte(frame, 4);
        return frame;
    case 1:
    case 2:
        if (aoModule_.lockAnswer == SimAoModule::LockAnswer::Silent)
            return {};
        // Only the first byte is wrong here; the length and the other four bytes still match the
        // request.
        if (aoModule_.lockAnswer == SimAoModule::LockAnswer::WrongByte0)
            return bytes({7}) + frame.mid(1);
        return frame;
    case 3:
        return frame;
    default:
        return {};
    }
}

QByteArray SimBus::answerModule(SimModule& module, bool mainUnit, const QByteArray& frame) {
    // A negative limit means the module never falls silent; with 3 it answers three frames and
    // ignores the rest.
    if (module.silentAfterFrames >= 0 && module.framesHeard >= module.silentAfterFrames)
        return {};
    ++module.framesHeard;
    // Only a module that keeps its old values needs a copy of its whole memory.
    std::optional<decltype(module.memory)> before;
    if (module.keepOldValues)
        before = module.memory;
    // The order decides who wins: a cell fault overrides the module's own commands, and these
    // override the common ones.
    std::optional<QByteArray> own = answerCellFault(module, mainUnit, frame);
    if (!own && module.ownCommands)
        own = module.ownCommands(module, mainUnit, frame);
    const QByteArray answer = own ? *own : answerCommonCommand(module, mainUnit, frame);
    // Restored after the answer is built, so a write is acknowledged as usual but reading the cell
    // back shows the old value. Just the memory is put back; counters such as storeCount keep
    // their change.
    if (before)
        module.memory = std::move(*before);
    return answer;
}

QByteArray SimBus::answerCommonCommand(SimModule& module, bool mainUnit, const QByteArray& frame) {
    const std::uint8_t command = frameByte(frame, 0);
    const std::uint16_t cellNumber = std::uint16_t(frameByte(frame, 2) | (frameByte(frame, 3) << 8));
    // Data answers start at byte 2 from the main unit and at byte 1 from a slot module.
    QByteArray data;
    // Reads data by reference, so data must be filled before the call. The result is padded with
    // zeros, or cut, to eight bytes.
    const auto dataAnswer = [&] {
        QByteArray out;
        out.append(char(command));
        if (mainUnit)
            out.append(frame.at(1));
        out += data;
        out.resize(8, '\0');
        return out;
    };

    switch (command) {
    case 0: // control: 0 store, 1 restart cycle, 3 standby
        module.lastControlCode = frameByte(frame, 2);
        if (frameByte(frame, 2) == 0)
            ++module.storeCount;
        return frame;
    case 1: { // live signal
        const SimChannel ch = module.channels[frameByte(frame, 2)];
        // Signed values travel with an offset of half the range: 2^23 for three bytes and 2^15 for
        // two. 2000 digits become 34768 and are sent as D0 87.
        appendLittleEndian(data, std::int64_t(ch.signalMicrovolts) + 8388608, 3);
        appendLittleEndian(data, std::int64_t(ch.digits) + 32768, 2);
        return dataAnswer();
    }
    case 2: { // live result
        const SimChannel ch = module.channels[frameByte(frame, 2)];
        appendLittleEndian(data, std::int64_t(ch.result) + 32768, 2);
        appendLittleEndian(data, std::int64_t(ch.auxiliary) + 8388608, 3);
        return dataAnswer();
    }
    case 4: // "SEND CPA": the main unit echoes the value (SimBus.h)
        return mainUnit ? frame : QByteArray();
    case 9: // identify
        // Page 1 is answered alike by main units and slot modules; other page numbers get the
        // identity below, whose layout differs between the two.
        if (frameByte(frame, 2) == 1)
            return bytes({9, module.statusPage1[0], module.statusPage1[1], module.statusPage1[2],
                          module.statusPage1[3], 0, 0, 0});
        if (mainUnit)
            return bytes({9, module.type, module.version[0], module.version[1], module.version[2],
                          module.status[1], module.status[2], module.status[3]});
        return bytes({9, module.type, module.version[0], module.version[1], module.subType, 0, 0, 0});
    case 11: { // a measurement block's live value, main unit only: [11, address, lo, hi, error, 0, 0, 0]
        if (!mainUnit)
            return {};
        // A block with no entry answers with a default value instead of silence, and the lookup
        // does not add it to the map.
        const auto found = module.blockValues.find(frameByte(frame, 2));
        const SimBlockValue v = found == module.blockValues.end() ? SimBlockValue{} : found->second;
        appendLittleEndian(data, std::int64_t(v.value) + 32768, 2);
        data.append(char(v.error));
        return dataAnswer();
    }
    case 12: // memory page, no header: the logger's where there is one
        return module.logger.isEmpty() ? module.page(cellNumber) : module.loggerPage(cellNumber);
    case 16: { // one byte of a cell
        const std::uint8_t index = frameByte(frame, 4);
        // An index past the cell's four bytes is echoed like a good one but writes nothing.
        if (index <= 3) {
            Cell c = module.cell(cellNumber);
            c[index] = frameByte(frame, 5);
            module.setCell(cellNumber, c);
        }
        return frame;
    }
    case 17: { // read a cell of a memory type
        // With clockFollowsPc set, cells 0 and 4 of memory type 3 come from the PC, so a time
        // written by command 22 is not what this command reads back.
        const Cell c =
            module.clockFollowsPc && frameByte(frame, 4) == 3 && (cellNumber == 0 || cellNumber == 4)
                ? pcClockCell(cellNumber)
                : module.cell(cellNumber, frameByte(frame, 4));
        data = QByteArray(reinterpret_cast<const char*>(c.data()), 4);
        return dataAnswer();
    }
    case 18: { // a 16-bit word of a cell
        const std::uint8_t index = frameByte(frame, 4);
        // The word takes bytes index and index + 1, so 2 is the last index that stays inside the
        // four-byte cell.
        if (index <= 2) {
            Cell c = module.cell(cellNumber);
            c[index] = frameByte(frame, 5);
            c[index + 1] = frameByte(frame, 6);
            module.setCell(cellNumber, c);
        }
        return frame;
    }
    case 19: // whole cell (refusals: answerCellFault)
        module.setCell(cellNumber,
                       {frameByte(frame, 4), frameByte(frame, 5), frameByte(frame, 6), frameByte(frame, 7)});
        // A slot module leaves out the address, so its echo is shifted by one byte and filled up
        // with a zero.
        if (mainUnit)
            return frame;
        return bytes({19, frameByte(frame, 2), frameByte(frame, 3), frameByte(frame, 4), frameByte(frame, 5),
                      frameByte(frame, 6), frameByte(frame, 7), 0});
    case 20: // remove a channel's zeroing
        return frame;
    case 22: // set the clock (memory type 3)
        module.setCell(0, {frameByte(frame, 2), frameByte(frame, 3), frameByte(frame, 4), 0}, 3);
        module.setCell(4, {frameByte(frame, 5), frameByte(frame, 6), frameByte(frame, 7), 0}, 3);
        return frame;
    default:
        return {};
    }
}

namespace {

void loadDemoIr(SimModule& ir) {
    SimIrModule::install(ir); // its settings below take the place of the defaults
    ir.type = 19;
    ir.subType = 5;
    ir.version[0] = 2;
    ir.version[1] = 7;
    ir.setCell(256, {5, 0, 1, 2});
    ir.channels[0] = {2500000, 2000, 350, 0};
}

// A further IR module measuring the gas of that sub-type (4 CO, 6 CH4) at a test gas in ppm.
void loadDemoIrOfGas(SimModule& ir, std::uint8_t subType, int testGasPpm) {
    SimIrModule::install(ir)->testGasPpm = testGasPpm;
    ir.subType = subType;
    ir.setCell(256, {subType, 0, 0, 0});
}

void loadDemoSlot(SimModule& module, SlotKind kind) {
    // Starts from a fresh module, so no cells, counters or commands of an earlier load survive,
    // and None ends as an empty slot.
    module = SimModule{};
    switch (kind) {
    case SlotKind::None:
        break;
    case SlotKind::Ir:
        loadDemoIr(module);
        break;
    case SlotKind::IrCo:
        loadDemoIrOfGas(module, 4, 400);
        break;
    case SlotKind::IrCh4:
        loadDemoIrOfGas(module, 6, 2000);
        break;
    case SlotKind::Elch:
        loadElchModule(module);
        break;
    case SlotKind::MultiSensor:
        loadMultiSensorModule(module);
        break;
    case SlotKind::Temperature:
        loadTemperatureModule(module);
        break;
    case SlotKind::IrNewer:
        SimNewerIrModule::install(module)->testGasPpm = 2500;
        break;
    case SlotKind::AnalogueInputs:
        loadAnalogueInputModule(module);
        break;
    }
}

} // namespace

void SimBus::loadDemoAnalyser(std::uint8_t cpuType, DemoSlots kinds, CpuGen2Options cpu2) {
    QMutexLocker lock(&mutex_);
    SimAnalyser& a = analysers_[0];
    SimModule& cpu = a.modules[0];
    cpu.clockFollowsPc = true;
    // This main unit is complete after its own loader: the slots, the cycle and the block
    // descriptors below are not set up for it.
    if (cpuType == 29) {
        loadPressureMainUnit29(cpu);
        return;
    }
    if (cpuType == 245)
        loadCpuGen2(cpu, cpu2);
    else
        loadCpuGen3(cpu, cpuType);
    addDemoBlockValues(cpu);
    cpu.setCellValue(0, 165);
    cpu.setCell(31, {11, 1, 0, 0}); // oldest program version the analyser accepts
    // Slots count from 1 because modules[0] is the main unit, so kinds[0] describes slot 1.
    for (std::size_t slot = 1; slot <= kinds.size(); ++slot)
        loadDemoSlot(a.modules[slot], kinds[slot - 1]);
    loadMainSettingsCells(cpu, false);
    loadCertificateCells(cpu);
    loadCycleCells(cpu, false);
    installRunningCycle(cpu);
    loadDemoOutputCells(cpu);
    loadDemoDisplayCells(cpu, false);
    installIoLineTests(cpu);
    // Has to follow the CPU loader, because it chooses the descriptor format from the type and
    // version and wraps the ownCommands present at that moment. Replacing ownCommands later
    // without calling the old function would stop the input blocks from following their module.
    loadBlockDescriptors(a);
    // A "Fluvan" CPU keeps a data logger: oxygen in hundredths of a percent every 10 s, wrapped.
    if (cpuType == 144 || cpuType == 152) {
        InstallLogger(cpu, 1);
        FillWrappedLogger(cpu, QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC), 10, 40, 12);
    }
}

} // namespace sim
