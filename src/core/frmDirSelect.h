#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The folder picker: a list of mounted volumes, the folders of the open folder, and the
// chosen path. OK writes the path into the opener's "txtDirSelect" box (the opener is
// dialogOpener().CallerForm).
class frmDirSelect : public QDialog {
    Q_OBJECT
public:
    explicit frmDirSelect(QWidget* parent = nullptr);

    QString openFolder() const { return folder_; }
    // Opens folder in the folder list; false, with nothing changed, when it is not there.
    bool openFolderAt(const QString& folder);
    // Changes to the volume mounted at rootPath; a volume that is not ready is ignored.
    void chooseVolume(const QString& rootPath);

private:
    void fillVolumes();
    void onEntryHighlighted(int row);
    void onEntryOpened(QListWidgetItem* item);
    void onOk();

    QLineEdit* path_ = nullptr;
    QListWidget* folders_ = nullptr;
    QComboBox* volumes_ = nullptr;
    QString folder_;
};
