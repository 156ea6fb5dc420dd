#pragma once

#include "SimIrModule.h"
#include "ir/engine/IrDevice.h"
#include "ir/engine/IrTestSupport.h"
#include "link/LinkFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

#include <memory>

// The two-channel IR module of the simulator in slot 1, addressed by the link, with the
// example data in the IR state and the working folder in a temporary folder.
class IrDeviceFixture : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        bus.module(1) = sim::SimModule{};
        bus.clearReceived();
        irModule = sim::SimIrModule::install(bus.module(1));
        linkState().Slot = 1;
        modMain::ComputeDeviceAddress();
        useKeysAsTexts();
        exampleState();
        // Table tests call SetUp again per case: the folder to go back to is the one before the first.
        if (previousFolder.isEmpty())
            previousFolder = QDir::currentPath();
        ASSERT_TRUE(folder.isValid());
        QDir::setCurrent(folder.path());
    }

    void TearDown() override {
        QDir::setCurrent(previousFolder);
        resetIrState();
        LinkFixture::TearDown();
    }

    // The texts of the boxes shown, in order.
    QStringList boxTexts() const {
        QStringList texts;
        for (const auto& box : prompts.shown)
            texts << box.text;
        return texts;
    }

    // A whole-cell write of slot 1: [19, 1, cell lo, cell hi, d0..d3].
    static QByteArray cellWrite(int cell, std::initializer_list<int> data) {
        QByteArray out = bytes({19, 1, cell % 256, cell / 256});
        for (int d : data)
            out.append(char(d));
        return out;
    }
    static QByteArray cellRead(int cell) { return bytes({17, 1, cell % 256, cell / 256, 0, 0, 0, 0}); }

    // The Offset24 value of a cell of the simulated module.
    std::int32_t cellValue(int cell) const {
        const sim::Cell c = const_cast<IrDeviceFixture*>(this)->bus.module(1).cell(std::uint16_t(cell));
        return c[0] + 256 * c[1] + 65536 * c[2] - 8388608;
    }

    // The module leaves the frames `silent` picks unanswered and answers the others as before.
    void silence(std::function<bool(const QByteArray& frame)> silent) {
        SimModule& module = bus.module(1);
        module.ownCommands = [inner = module.ownCommands, silent](SimModule& m, bool mainUnit,
                                                                  const QByteArray& frame) {
            return silent(frame) ? std::optional(QByteArray()) : inner(m, mainUnit, frame);
        };
    }
    // A frame of that command (and cell or channel, bytes 2..3), as the module receives it.
    static bool isFrame(const QByteArray& frame, int command, int cellOrChannel) {
        return std::uint8_t(frame.at(0)) == command &&
               (std::uint8_t(frame.at(2)) | std::uint8_t(frame.at(3)) << 8) == cellOrChannel;
    }

    std::shared_ptr<sim::SimIrModule> irModule;
    ir::IrDevice device;
    QTemporaryDir folder;
    QString previousFolder;
};
