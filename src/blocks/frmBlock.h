#pragma once

#include <QDialog>
#include <QMap>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The block picker: one option button per block of the catalogue, in frames by group. The
// opener sets blockState().SelectedBlock and BlockTable[255].Active (to offer "none") and runs
// it modal; OK hands the choice back in SelectedBlock, Cancel and the close box leave it.
class frmBlock : public QDialog {
    Q_OBJECT
public:
    explicit frmBlock(QWidget* parent = nullptr);

    void LocaliseCaptions();
    void LayoutBlocks();
    // The option button of a block (0..63, 255), or nullptr.
    QRadioButton* blockOption(int block) const { return options_.value(block, nullptr); }

private:
    QRadioButton* AddBlockOption(int block, QVBoxLayout* frame);
    QGroupBox* frameOfGroup(int group) const;
    void onOk();

    QLabel* Label1;
    QGroupBox* frmSkladowe;
    QGroupBox* frmSpalanie;
    QGroupBox* frmTemperatury;
    QGroupBox* frmCisnienie;
    QGroupBox* frmTox;
    QGroupBox* frmToxMG;
    QGroupBox* frmToxREL;
    QGroupBox* frmToxU;
    QGroupBox* frmOFF;
    QPushButton* btnHelp;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QWidget* hiddenOptions_;
    QButtonGroup* choice_;
    QMap<int, QRadioButton*> options_;
};
