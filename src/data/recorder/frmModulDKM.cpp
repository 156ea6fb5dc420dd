/*
 * Runs a small FTP check: Connect logs in through session_, and Get then fetches one fixed file
 * over that login into the data folder. Both calls return only when the transfer is over but let
 * events run meanwhile, so the window can be closed or destroyed inside them. A close during a
 * transfer is noted in closePending_ and cancels it, and the interrupted handler then finishes the
 * close.
 */
#include "data/recorder/frmModulDKM.h"

#include "core/AppState.h"
#include "core/Prompter.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString DkmTitle = QStringLiteral("Modul DKM");

} // namespace

frmModulDKM::frmModulDKM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmModulDKM"));
    setWindowTitle(DkmTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* frame = modulewindow::Group("Frame1", "FTP", this);
    btnFtpConnect = modulewindow::Button(QStringLiteral("btnFtpConnect"), QStringLiteral("Connect"), frame);
    btnFtpGet = modulewindow::Button(QStringLiteral("btnFtpGet"), QStringLiteral("Get"), frame);
    btnFtpSend = modulewindow::Button(QStringLiteral("btnFtpSend"), QStringLiteral("Send"), frame);
    modulewindow::InRow(frame, {btnFtpConnect, btnFtpGet, btnFtpSend});
    btnClose = modulewindow::Button(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnFtpConnect, &QPushButton::clicked, this, &frmModulDKM::onConnect);
    connect(btnFtpGet, &QPushButton::clicked, this, &frmModulDKM::onGet);
    connect(btnFtpSend, &QPushButton::clicked, this, &frmModulDKM::onSend);
    connect(btnClose, &QPushButton::clicked, this, &frmModulDKM::reject);
}

void frmModulDKM::Open(QWidget* parent) {
    modulewindow::ShowDeviceWindow(new frmModulDKM(parent));
}

// Joins the data folder and the local name at each call, so a changed DataFolder takes effect at
// the next fetch.
QString frmModulDKM::LocalPath() {
    return QDir(appState().DataFolder).filePath(QString::fromLatin1(LocalFile));
}

// Close stays enabled during a transfer, since it is the way to cancel one.
void frmModulDKM::setTransferring(bool on) {
    for (QPushButton* b : {btnFtpConnect, btnFtpGet, btnFtpSend})
        b->setEnabled(!on);
}

// Logs in with freshly read settings, so changes to the settings file count at the next press.
// connected_ follows the latest attempt: a failed login after a good one clears it, and Get is
// refused again.
void frmModulDKM::onConnect() {
    if (session_.busy())
        return;
    ftp::Settings settings = ftp::ReadSettings();
    // The window's own time-out replaces the one that came with the settings.
    settings.connectTimeout = connectTimeout_;
    const QPointer<frmModulDKM> self(this);
    setTransferring(true);
    const ftp::Outcome outcome = session_.login(settings);
    // The login lets events run; if the window was destroyed meanwhile, no member may be touched.
    if (!self)
        return;
    setTransferring(false);
    connected_ = outcome.ok();
    // The close is repeated from the event loop, after this handler has returned. By then the
    // session is no longer busy, so reject() goes through, and no message about the cancelled
    // login is shown.
    if (closePending_)
        return QTimer::singleShot(0, this, &frmModulDKM::reject);
    if (connected_)
        prompter().information(DkmTitle, QStringLiteral("Nawiazano polaczenie z serwerem FTP: ") +
                                             settings.host + QStringLiteral("\r\nLogin: ") + settings.user);
    else
        prompter().error(DkmTitle, ftp::ErrorMessage(outcome));
}

// Needs an earlier successful login. A failed fetch leaves connected_ as it was, so Get can be
// pressed again without a new login.
void frmModulDKM::onGet() {
    if (session_.busy())
        return;
    if (!connected_) {
        prompter().warning(DkmTitle, QStringLiteral("Brak polaczania FTP."));
        return;
    }
    const QPointer<frmModulDKM> self(this);
    setTransferring(true);
    const ftp::Outcome outcome = session_.fetch(QString::fromLatin1(RemoteFile), LocalPath());
    if (!self)
        return;
    setTransferring(false);
    if (closePending_)
        return QTimer::singleShot(0, this, &frmModulDKM::reject);
    if (outcome.ok())
        prompter().information(DkmTitle, QStringLiteral("ZASSANO PLIK"));
    else
        prompter().error(DkmTitle, ftp::ErrorMessage(outcome));
}

void frmModulDKM::onSend() {
    prompter().information(DkmTitle, QStringLiteral("s"));
}

// Can be called twice for one close: first during the transfer, where it only cancels, and then
// from the handler's zero timer, where it closes the window.
void frmModulDKM::reject() {
    // A close during a transfer ends the transfer first; the window goes once its wait is over.
    if (session_.busy()) {
        closePending_ = true;
        session_.cancel();
        return;
    }
    QDialog::reject();
}
