#pragma once

#include "MemoryFixture.h"

#include "common/EnglishTexts.h"
#include "data/memory/frmFlashEE.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <memory>

// The memory editor offscreen on the simulated analyser, opened as the menu opens it, with the
// shipped English texts; the status panel's texts are kept.
class FlashEEWindow : public MemoryFixture {
protected:
    void SetUp() override {
        MemoryFixture::SetUp();
        LoadEnglishTexts();
        detectionHooks().setStatusPanel = [this](const QString&, const QString& text) {
            statusTexts << text;
            if (atStatus)
                atStatus(text);
        };
    }
    void TearDown() override {
        window.reset();
        MemoryFixture::TearDown();
    }

    // The editor of the module at slot, as the menu opens it.
    void open(int slot) {
        linkState().Slot = std::uint8_t(slot);
        modMain::ComputeDeviceAddress();
        window = std::make_unique<frmFlashEE>();
        window->show();
        bus.clearReceived();
        prompts.shown.clear();
    }
    QString cell(int page, int column) const {
        QAbstractItemModel* m = window->MSFlexGrid1->model();
        return m->data(m->index(page, column)).toString();
    }
    QString status() const { return window->StatusBar2->text(); }
    static QByteArray writeFrame(int address, int cell, std::array<std::uint8_t, 4> b) {
        return bytes({19, address, cell & 0xFF, cell >> 8, b[0], b[1], b[2], b[3]});
    }
    void setBoxes(const QString& page, std::array<const char*, 4> data) {
        window->txtEEAddr->setText(page);
        for (int k = 0; k < 4; ++k)
            window->txtEEData[k]->setText(QString::fromLatin1(data[k]));
    }
    // FlashImage filled with a pattern and loaded as a file, as "Read from file" leaves it. Cell 3
    // keeps the serial number of the window's module, so that writing it is no other module's
    // image; cell 5 keeps the main unit's RS485 address, which the simulated bus follows.
    void loadPatternFile() {
        ModuleMemoryImage image;
        for (int i = 0; i < ModuleMemoryImage::Size; ++i)
            image.setByte(i, std::uint8_t(i % 253));
        image.setCell(3, bus.module(linkState().Slot).cell(3));
        image.setCell(5, bus.module(0).cell(5));
        ASSERT_EQ(memimage::WriteImageFile(dataPath("pattern.bin"), image), "");
        prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath("pattern.bin")}};
        window->Command3->click();
        ASSERT_TRUE(window->ImageFromFile());
        ASSERT_EQ(flashImageState().FlashImage, image);
        bus.clearReceived();
        prompts.shown.clear();
    }

    std::unique_ptr<frmFlashEE> window;
    QStringList statusTexts;
    std::function<void(const QString&)> atStatus;
};
