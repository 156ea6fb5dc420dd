#pragma once

#include "io/DisplaysPoll.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QLabel;
class QPushButton;

// The front-panel displays: for displays 1..6 a button naming the block shown and a label with
// its live value or error code in the seven-segment font, the card slot at the sixth position
// with the card's size, and saving the sources (cells 62 and 63).
class frmDisplays : public QDialog {
    Q_OBJECT
public:
    explicit frmDisplays(QWidget* parent = nullptr);
    ~frmDisplays() override;

    void ReadDisplayPresence();
    void SetUpDisplayButtons();
    void ShowDisplayValues();
    void ApplyLanguage();
    void ChooseBlock(int i);
    void Save();

    const displays::DisplaysPoll& poll() const { return poll_; }
    bool sourcesRead() const { return sourcesRead_; }
    QTimer Timer1;

    void reject() override;

    // Opens the window for the main unit (the main window checked that it answers).
    static void Open(QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    // The Save button: Save now, or once the running sequence has ended.
    void requestSave();
    void readSources();
    // Presence, sources and buttons; false when the window went meanwhile.
    bool readAndSetUp();
    void showButtonCaption(int i);
    void showCard(const displays::PollResult& r);
    bool askToClose();
    bool writeSources();

    displays::DisplaysPoll poll_;
    bool sourcesRead_ = false;
    bool polling_ = false;
    std::array<QPushButton*, displays::Positions> btnChannel{};
    std::array<QLabel*, displays::Positions> Label1{};
    std::array<QLabel*, displays::Positions> imgDisplay{};
    std::array<QLabel*, displays::Positions> imgMMC{};
    std::array<QLabel*, displays::Positions> imgMMCin{};
    QLabel* lblCardSize = nullptr;
    QLabel* lblPartitionInfo = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
};
