/*
 * Lets the user pick a folder and writes its path into the "txtDirSelect" box of the window that
 * opened the dialog. The start, an opened entry and a chosen volume all go through openFolderAt,
 * which brings folder_, the folder list, the path box and the volume list into step. folder_ is
 * the folder now open; the text of path_ is what OK hands over, and it may name a highlighted
 * entry instead. CallerForm of dialogOpener() must be set by the time OK is pressed.
 */
#include "core/frmDirSelect.h"

#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "core/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>

namespace {
// The path an entry of the folder list stands for.
constexpr int PathRole = Qt::UserRole;

// The dictionary's text for key, or the built-in design text when the dictionary gives an empty
// one.
QString caption(const QString& key, const QString& design) {
    const QString text = modMain::DictText(key);
    return text.isEmpty() ? design : text;
}
} // namespace

frmDirSelect::frmDirSelect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDirSelect"));
    // CustomizeWindowHint drops the default title bar buttons, so only those named here, the title
    // and the close button, are asked for.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(
        caption(QStringLiteral("frm_flashMMC_039"), QStringLiteral("Select Destination Directory")));

    path_ = new QLineEdit;
    path_->setObjectName(QStringLiteral("Text1"));
    folders_ = new QListWidget;
    folders_->setObjectName(QStringLiteral("Dir1"));
    volumes_ = new QComboBox;
    volumes_->setObjectName(QStringLiteral("Drive1"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(caption(QStringLiteral("Txt_Close"), QStringLiteral("Cancel")));
    cancel->setObjectName(QStringLiteral("Command2"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(path_, 0, 0, 1, 2);
    layout->addWidget(folders_, 1, 0, 2, 1);
    layout->addWidget(ok, 1, 1, Qt::AlignTop);
    layout->addWidget(cancel, 2, 1, Qt::AlignTop);
    layout->addWidget(volumes_, 3, 0);
    layout->setColumnStretch(0, 1);

    connect(ok, &QPushButton::clicked, this, &frmDirSelect::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Highlighting an entry changes the path box only; activating it, by a double click for
    // example, opens the folder.
    connect(folders_, &QListWidget::currentRowChanged, this, &frmDirSelect::onEntryHighlighted);
    connect(folders_, &QListWidget::itemActivated, this, &frmDirSelect::onEntryOpened);
    // activated comes from the user's choice alone, so the selection openFolderAt makes in this
    // list does not lead back here.
    connect(volumes_, &QComboBox::activated, this,
            [this](int index) { chooseVolume(volumes_->itemData(index).toString()); });

    // Filled before the first folder is opened, because openFolderAt looks up the folder's volume
    // in this list.
    fillVolumes();
    // The current folder may have been removed since the program started; the root stands in for
    // it.
    if (!openFolderAt(QDir::currentPath()))
        openFolderAt(QDir::rootPath());
    // 5340 by 3405 twips are 356 by 227 pixels.
    setFixedSize(QSize(5340, 3405) / TwipsPerPixel);
}

void frmDirSelect::fillVolumes() {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        // A volume with a name of its own reads like "D:/  [DATA]", one without shows its root
        // alone. The item data holds the bare root, which the lookups use.
        volumes_->addItem(name == root ? root : root + QStringLiteral("  [") + name + u']', root);
    }
}

bool frmDirSelect::openFolderAt(const QString& folder) {
    const QDir dir(folder);
    // A missing folder leaves the lists, folder_ and the path box as they were.
    if (!dir.exists())
        return false;
    folder_ = QDir::cleanPath(dir.absolutePath());
    // Clearing and refilling the list would otherwise call onEntryHighlighted, which writes the
    // path box.
    const QSignalBlocker quiet(folders_);
    folders_->clear();
    QDir parent(folder_);
    // cdUp() fails at the root, which therefore gets no ".." entry.
    if (parent.cdUp()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), folders_);
        up->setData(PathRole, parent.absolutePath());
    }
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(name, folders_);
        item->setData(PathRole, dir.absoluteFilePath(name));
    }
    // With no entry highlighted, the path box stands for the open folder itself.
    folders_->setCurrentRow(-1);
    path_->setText(folder_);
    // The volume list follows the open folder.
    const int volume = volumes_->findData(QStorageInfo(folder_).rootPath());
    // findData gives -1 for a volume that is not listed; the volume list then keeps its selection.
    if (volume >= 0) {
        const QSignalBlocker quietVolumes(volumes_);
        volumes_->setCurrentIndex(volume);
    }
    return true;
}

void frmDirSelect::chooseVolume(const QString& rootPath) {
    const QStorageInfo volume(rootPath);
    // Asked again here, since a volume may have been taken out after the list was filled.
    if (!volume.isValid() || !volume.isReady())
        return;
    if (openFolderAt(volume.rootPath()))
        path_->setText(volume.rootPath());
}

void frmDirSelect::onEntryHighlighted(int row) {
    const QListWidgetItem* item = row >= 0 ? folders_->item(row) : nullptr;
    // With /data open, highlighting "logs" shows /data/logs, and OK takes that path without
    // opening it. When no row is current, the open folder comes back.
    path_->setText(item ? item->data(PathRole).toString() : folder_);
}

void frmDirSelect::onEntryOpened(QListWidgetItem* item) {
    // The path is copied out of the item before openFolderAt clears the list, which deletes the
    // item.
    openFolderAt(item->data(PathRole).toString());
}

void frmDirSelect::onOk() {
    QWidget* opener = dialogOpener().CallerForm;
    auto* box = opener ? opener->findChild<QLineEdit*>(QStringLiteral("txtDirSelect")) : nullptr;
    if (!box) {
        // The opener is gone or has no folder box: say so and keep the picker open.
        prompter().message(Prompter::Icon::Error, modMain::DefaultTitle(),
                           QStringLiteral("Error: Dir Selection\r\n") +
                               (opener ? QStringLiteral("438: The opener has no folder box (txtDirSelect).")
                                       : QStringLiteral("91: No window opened the folder picker.")),
                           Prompter::Buttons::Ok);
        return;
    }
    // The path is delivered before the dialog closes, so an accepted dialog means that the
    // opener's box has been filled.
    box->setText(path_->text());
    accept();
}
