/*
 * Prepares a complete certificate window for tests that press its buttons and then look at the
 * frames on the simulated bus, the boxes shown and the backup files. SetUp() fixes the clock, the
 * main unit's cells and the folder. A test then places its modules and calls open(), which builds
 * the window and drops the frames sent so far, so what is counted afterwards comes from the test's
 * own actions. The place helpers change the module table, the simulated memory and the version
 * together, and must run before open() for the window to list the module.
 */
#pragma once

#include "MemoryFixture.h"

#include "SimIrModule.h"
#include "common/EnglishTexts.h"
#include "data/memory/CertificateData.h"
#include "data/memory/frmCertificate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The certificate window on a simulated analyser whose main unit holds certificate data, today
// being day 41000 (3 April 2012), factory mode on, a backup folder in the data folder and the
// shipped English texts.
class CertificateWindow : public MemoryFixture {
protected:
    void SetUp() override {
        MemoryFixture::SetUp();
        LoadEnglishTexts();
        savedClock = certificate::certificateClock();
        certificate::certificateClock() = [] { return QDate(2012, 4, 3); }; // day 41000
        coreState().FactoryMode = true;
        sim::loadCertificateCells(bus.module(0));
        auto& versions = linkState().ModuleVersionText[0];
        versions[0] = "14.3.9";
        linkState().ModuleVersion[0][0] = {14, 3, 9};
        folder = dataPath("backup");
        QDir().mkpath(folder);
        // Stored before any window exists, because the window takes its backup folder from this
        // setting.
        modMain::SaveIniValue("Certificate", "DirInit", folder);
    }
    void TearDown() override {
        // The window goes first, while the clock and the simulated analyser it uses are still in
        // place.
        window.reset();
        certificate::certificateClock() = savedClock;
        MemoryFixture::TearDown();
    }

    void placeIr(int slot) {
        placeModule(slot, 19, 5);
        sim::SimIrModule::install(bus.module(std::uint8_t(slot)));
        setVersion(slot, 2, 7);
    }
    void placeElectrochemical(int slot) {
        placeModule(slot, 33);
        sim::loadErasedElchModule(bus.module(std::uint8_t(slot)));
        setVersion(slot, 1, 4);
    }
    void placeMultiSensor(int slot) {
        placeModule(slot, 112);
        sim::loadErasedMultiSensorModule(bus.module(std::uint8_t(slot)));
        setVersion(slot, 3, 2);
    }
    static void setVersion(int slot, int major, int minor) {
        // Text and numbers are set together: the window shows the text, the factory block carries
        // the numbers.
        linkState().ModuleVersionText[0][std::size_t(slot)] = QStringLiteral("%1.%2").arg(major).arg(minor);
        linkState().ModuleVersion[0][std::size_t(slot)] = {std::uint16_t(major), std::uint16_t(minor), 0};
    }
    void open() {
        window = std::make_unique<frmCertificate>();
        window->show();
        bus.clearReceived();
    }
    void chooseModule(int slot) {
        QComboBox* list = window->cmbModule;
        // Looks the slot up by item data, since list positions shift when a slot is empty.
        list->setCurrentIndex(list->findData(slot));
        ASSERT_EQ(window->SelectedSlot(), slot);
    }
    // The byte writes (command 16) as cell, byte index and value.
    QList<std::array<int, 3>> byteWrites() const {
        QList<std::array<int, 3>> out;
        // For example 16, 0, 1, 3, 0, 2 is cell 1 + 3 * 256 = 769, byte 0, value 2.
        for (const QByteArray& f : framesOf(16))
            out.append({std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8, f.at(4), std::uint8_t(f.at(5))});
        return out;
    }
    void typeRow(int row, int typeCode, const char* serial) {
        // A code the list does not offer gives index -1, which leaves the row without a type.
        window->cmbSensType[row]->setCurrentIndex(window->cmbSensType[row]->findData(typeCode));
        window->txtSensSerialNo[row]->setText(QString::fromLatin1(serial));
    }

    std::unique_ptr<frmCertificate> window;
    std::function<QDate()> savedClock;
    QString folder;
};
