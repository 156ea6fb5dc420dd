#pragma once

#include "data/memory/FlashImageSource.h"

#include <QDialog>

#include <array>
#include <cstdint>

class FlashImageModel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The memory editor: reads cells 0..1023 of one module (the main unit or a slot module, as the
// menu item set Slot) into FlashImage, shows them page by page with their names, writes single
// cells, saves and loads image files and writes a loaded image back into the module. The
// window keeps its module for all its commands, and shows a read only to the module it came
// from.
class frmFlashEE : public QDialog {
    Q_OBJECT
public:
    explicit frmFlashEE(QWidget* parent = nullptr);

    // The main window's menu items: the editor of the module at Slot, in a window session,
    // modal unless the frame log is open.
    static void Open(QWidget* parent);

    // Fills the page numbers and names from the page-name file of the module's kind.
    void PodstawNazwyStron();

    bool ImageFromFile() const { return imageFromFile_; }
    QString ImageFilePath() const { return imageFilePath_; }
    bool TransferRunning() const { return transferRunning_; }

    // The one gate of every close: a running transfer stops at its next page and closes then.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void applyCaptions();
    void updateControls();
    // FlashImage holds a complete read of this window's module.
    bool ownReadShown() const;
    // An image is on show: this module's read, or a file loaded or saved here.
    bool imageShown() const { return ownReadShown() || imageFromFile_; }
    // Asks before "Save to sensor" sends a byte, naming the image's source and this module.
    bool writeConfirmed();
    // The module's cell 3 now holds these bytes: the module, and its read on show, go on under
    // that serial number.
    void serialWritten(const std::array<std::uint8_t, 4>& cell3);
    void updatePageView();
    void showImage();
    void goToPage(int page);
    int currentPage() const;
    void setBusy(bool busy);
    // A transfer may go on: nothing asked it to stop.
    bool goesOn() const;
    void showTransferStatus(const char* key, int page) const;
    // Commands go to this window's module again (after CheckCpuModule selected the main unit).
    void selectOwnModule() const;
    // A close asked for during an operation happens now.
    void closeIfAsked();
    // The window session ends and the window goes.
    void finishClose();
    std::array<std::uint8_t, 4> dataBoxBytes(bool hex, bool* ok) const;

    // A button that talks to the module: its work now, or once the running sequence has ended.
    void runClick(const char* tag, void (frmFlashEE::*work)());
    void readFromSensor();
    void FlashReadFromSensor(bool* cancelled, int* stoppedAt);
    void saveToFile();
    void readFromFile();
    void saveToSensor();
    void saveOneCell();
    void convertDataBoxes();
    void copyToClipboard();
    void cancel();

    std::uint8_t slot_ = 0;
    flashee::ModuleIdentity module_;
    bool imageFromFile_ = false;
    QString imageFilePath_;
    bool transferRunning_ = false;
    bool closeAsked_ = false;
    bool closed_ = false;
    FlashImageModel* model_ = nullptr;

public:
    // Controls, named as their object names.
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* btnToClipboard = nullptr;
    QTableView* MSFlexGrid1 = nullptr;
    QGroupBox* frmSaveData = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtEEAddr = nullptr;
    std::array<QLineEdit*, 4> txtEEData{};
    std::array<QLabel*, 4> lblBytes2Save{};
    QCheckBox* cbHexFormat = nullptr;
    QPushButton* btnSaveEE = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QLabel*, 4> Lbl100{};
    std::array<QLabel*, 4> Lbl200{};
    QGroupBox* Frame3 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    std::array<QLabel*, 4> Lbl300{};
    std::array<QLabel*, 4> Lbl400{};
    QLabel* StatusBar2 = nullptr;
};
