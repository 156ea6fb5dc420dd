/*
 * Sends one identify command per click and shows the port, then the answer or the failure. The
 * result comes back through the shared link state: NoAnswer, PortError and Answer are read
 * straight after the command returns, before another command can replace them.
 */
#include "app/ConnectWindow.h"

#include "link/CommandLayer.h"
#include "link/LinkState.h"

#include <QDebug>
#include <QVBoxLayout>

ConnectWindow::ConnectWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Orvix II"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    port_ = new QLabel(central);
    port_->setObjectName(QStringLiteral("lblPort"));
    status_ = new QLabel(central);
    status_->setObjectName(QStringLiteral("lblStatus"));
    refresh_ = new QPushButton(QStringLiteral("Connect"), central);
    refresh_->setObjectName(QStringLiteral("cmdRefresh"));
    layout->addWidget(port_);
    layout->addWidget(status_);
    layout->addWidget(refresh_);
    setCentralWidget(central);
    connect(refresh_, &QPushButton::clicked, this, &ConnectWindow::connectToAnalyser);
}

void ConnectWindow::connectToAnalyser() {
    LinkState& s = linkState();
    port_->setText(QStringLiteral("Port: %1 (%2)").arg(s.ComPort, s.ComSettings));
    // A click during the exchange cannot start a second one; the button comes back after both
    // outcomes.
    refresh_->setEnabled(false);
    modRozkazy::SendCommand(modMain::ComputeDeviceAddress(), modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0, true,
                            2);
    if (s.NoAnswer) {
        // A port error, when there is one, is more exact than the general text and replaces it.
        status_->setText(s.PortError.isEmpty() ? QStringLiteral("The analyser did not answer.")
                                               : s.PortError);
    } else {
        status_->setText(QStringLiteral("The analyser answered: module type %1, firmware bytes %2.%3.%4")
                             .arg(s.Answer[1])
                             .arg(s.Answer[2])
                             .arg(s.Answer[3])
                             .arg(s.Answer[4]));
    }
    refresh_->setEnabled(true);
    qInfo().noquote() << status_->text();
}
