#pragma once

#include "data/recorder/FtpTransfer.h"

#include <QDialog>

class QPushButton;

// The FTP test of the display/recorder module's file server: log in, fetch one test file into
// the data folder, and say how it went. It opens no window session of its own.
class frmModulDKM : public QDialog {
    Q_OBJECT
public:
    explicit frmModulDKM(QWidget* parent = nullptr);
    // Shown as the device windows are (modal unless the frame log is open), centred on its owner.
    static void Open(QWidget* parent);

    // The file fetched, and where it lands (in the data folder).
    static constexpr const char* RemoteFile = "kompresja.xlsx";
    static constexpr const char* LocalFile = "test.xlsx";
    static QString LocalPath();

    bool connected() const { return connected_; }
    // The time a connect may take; tests shorten it.
    void setConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }

protected:
    void reject() override;

private:
    void onConnect();
    void onGet();
    void onSend();
    void setTransferring(bool on);

    ftp::Session session_;
    bool connected_ = false;
    bool closePending_ = false;
    std::chrono::milliseconds connectTimeout_{10000};
    QPushButton* btnFtpConnect = nullptr;
    QPushButton* btnFtpGet = nullptr;
    QPushButton* btnFtpSend = nullptr;
    QPushButton* btnClose = nullptr;
};
