#pragma once

#include "LinkFixture.h"

#include "common/EnglishTexts.h"
#include "core/AppState.h"
#include "link/AnalyserClock.h"
#include "link/DetectionHooks.h"

#include <QDateTime>

// The link on a simulated analyser, with quick waits, a fixed PC clock that the analysers'
// clocks agree with, the shipped English texts, and a record of the hooks called.
class DetectionFixture : public LinkFixture {
protected:
    static inline const QDateTime PcNow{QDate(2024, 6, 1), QTime(12, 5, 0)};

    void SetUp() override {
        LinkFixture::SetUp();
        resetAppState();
        coreState().WaitTickMs = 1;
        // A bus scan waits out thirty unanswered probes.
        linkState().CommandTickMs = 10;
        LoadEnglishTexts();
        modMain::PcClock() = [] { return PcNow; };
        resetDetectionHooks();
        DetectionHooks& h = detectionHooks();
        h.refreshStatusBar = [this](bool direct) { statusBarViews.append(direct); };
        h.refreshMenus = [this](bool reread) { menuRefreshes.append(reread); };
        h.rebuildBlockCatalogue = [this] { ++catalogueRebuilds; };
        h.rebuildRs485DeviceList = [this] { ++deviceListRebuilds; };
        // The main unit agrees with the PC clock and has no VOC sensor.
        setClock(bus.module(0), 0x00, 0x05, 0x12);
        bus.module(0).setCell(32, {1, 0, 0, 0});
    }

    void TearDown() override {
        resetDetectionHooks();
        modMain::PcClock() = [] { return QDateTime::currentDateTime(); };
        resetAppState();
        LinkFixture::TearDown();
    }

    // Clock of a main unit in memory type 3, packed BCD, on the PC's date unless given.
    static void setClock(SimModule& m, int ss, int nn, int hh, int dd = 0x01, int mm = 0x06, int yy = 0x24) {
        m.setCell(0, {std::uint8_t(ss), std::uint8_t(nn), std::uint8_t(hh), 0}, 3);
        m.setCell(4, {std::uint8_t(dd), std::uint8_t(mm), std::uint8_t(yy), 0}, 3);
    }

    // A generation III main unit at an RS485 address, agreeing with the PC clock.
    sim::SimAnalyser& busAnalyser(std::uint8_t address, std::uint8_t type = 230) {
        sim::SimAnalyser& a = bus.placeOnBus(address);
        a.modules[0].type = type;
        a.modules[0].version[0] = 14;
        a.modules[0].version[1] = 0x21;
        a.modules[0].setCell(32, {1, 0, 0, 0});
        setClock(a.modules[0], 0x00, 0x05, 0x12);
        return a;
    }

    QList<QByteArray> framesWithCommand(int command) const {
        QList<QByteArray> out;
        for (const QByteArray& f : frames())
            if (!f.isEmpty() && std::uint8_t(f.at(0)) == command)
                out.append(f);
        return out;
    }

    QStringList boxTexts() const {
        QStringList out;
        for (const auto& box : prompts.shown)
            out.append(box.text);
        return out;
    }

    QList<bool> statusBarViews;
    QList<bool> menuRefreshes;
    int catalogueRebuilds = 0;
    int deviceListRebuilds = 0;
};
