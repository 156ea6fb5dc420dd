/*
 * Builds a form around one combo box and turns a press of OK into one address change on the bus.
 * The combo's rows stand for addresses in ascending order, so the selection can be set from
 * linkState().Rs485Address, both at construction and after a refused choice. onOk() hands the rows
 * and the chosen index to modMain::ChangeRs485Address, and the result decides whether the form
 * stays open.
 */
#include "link/diaChangeAddress.h"

#include "core/AppState.h"
#include "core/Fonts.h"
#include "core/Prompter.h"
#include "link/AddressChange.h"
#include "link/LinkState.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

diaChangeAddress::diaChangeAddress(QWidget* parent) : QDialog(parent) {
    using modMain::DictText;
    setObjectName(QStringLiteral("diaChangeAddress"));
    setWindowTitle(DictText(QStringLiteral("frm_ChangeAddress_001")));
    modMain::UseProgramTextFont(*this);

    auto* frame = new QGroupBox(DictText(QStringLiteral("frm_ChangeAddress_003")), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* label = new QLabel(DictText(QStringLiteral("frm_ChangeAddress_002")), frame);
    label->setObjectName(QStringLiteral("Label1"));
    combo_ = new QComboBox(frame);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->addItems(modMain::ChangeAddressItems());
    // The rows must already be in the combo, because an index cannot be selected in an empty one.
    selectCurrentAddress();
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(label);
    frameLayout->addWidget(combo_);

    auto* ok = new QPushButton(DictText(QStringLiteral("Txt_Save")), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(DictText(QStringLiteral("Txt_Close")), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &diaChangeAddress::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void diaChangeAddress::selectCurrentAddress() {
    const int address = linkState().Rs485Address;
    // Row 0 is address 1, so address 5 selects row 4 and address 15 row 14. Any other address
    // leaves the selection as it is.
    if (address >= 1 && address <= 15)
        combo_->setCurrentIndex(address - 1);
}

void diaChangeAddress::onOk() {
    // Cleared on each press, so that only a press ending in Changed leaves it true.
    AddressChanged = false;
    const QString title = QStringLiteral("Change address");
    QStringList items;
    for (int i = 0; i < combo_->count(); ++i)
        items.append(combo_->itemText(i));
    switch (modMain::ChangeRs485Address(items, combo_->currentIndex())) {
    case modMain::AddressChangeResult::Occupied:
        prompter().information(title, QStringLiteral("Selected address is already occupied!"));
        selectCurrentAddress();
        return;
    case modMain::AddressChangeResult::NotWritten:
        prompter().warning(title, QStringLiteral("Cannot write! Exit!"));
        // A failed write also goes on to accept(), so the dialog result is the same as after a
        // success and only AddressChanged tells them apart.
        break;
    case modMain::AddressChangeResult::Changed:
        AddressChanged = true;
        break;
    }
    accept();
}
