#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The memory read tool of the service menu: 132 bytes of any memory type of the device at
// DeviceAddress in hexadecimal, n bytes a row; on "Fluvan" main units (types 144 and 152) whole
// blocks of the data logger instead; command 4 ("SEND CPA") with its answer; grid cells to the
// clipboard. The grid can be edited, nothing of it is sent. Typed numbers outside their ranges
// are refused before anything goes out.
class frmRaportROM : public QDialog {
    Q_OBJECT
public:
    // Shows the tool in the style of the window sessions; it goes when it closes.
    static void Open(QWidget* parent);

    explicit frmRaportROM(QWidget* parent = nullptr);

    // "0" for an empty text, else the code of its first character as two upper-case hex digits.
    static QString Char2Hex(const QString& text);

    void cmdRead_Click();
    void Command1_Click();
    void Command4_Click();

public slots:
    void reject() override;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // A button that talks to the analyser: its work now, or once the running sequence has ended.
    void runClick(QPushButton* button, void (frmRaportROM::*work)());
    void ShowMode();
    void ReadTypedMemory();
    void ReadFluvan();
    void refuse(const QString& message);
    void openEditor(int row, int column);
    void commitEdit();

    bool reading_ = false;
    bool closing_ = false;
    int editRow_ = -1;
    int editColumn_ = -1;

    QLabel* Label2 = nullptr;
    QLineEdit* TxtBlockNo = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* TxtMemType = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TxtIloscBlokow = nullptr;
    QPushButton* cmdRead = nullptr;
    QPushButton* Command4 = nullptr;
    QCheckBox* chkFluvan = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* txtEdit = nullptr;
    QLineEdit* Text6 = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command3 = nullptr;
};
