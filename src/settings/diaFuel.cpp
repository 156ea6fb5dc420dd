/*
 * Lets the user pick a fuel from the program's table and copies its data into the opener's
 * controls. The constructor builds the dialog, fills the list and preselects the opener's current
 * fuel; OK then writes the chosen entry into the opener's boxes, while Cancel leaves them alone.
 * The two windows are tied together only by object names, so renaming a control in the opener
 * breaks the transfer without a compile error.
 */
#include "settings/diaFuel.h"

#include "core/AppState.h"
#include "core/Fonts.h"
#include "settings/SettingText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using modMain::DictText;

// The opener must not be null: it is searched here and again on OK.
diaFuel::diaFuel(QWidget* opener) : QDialog(opener), opener_(opener) {
    setObjectName(QStringLiteral("diaFuel"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Command2 = new QPushButton(Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    Command1 = new QPushButton(Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* rows = new QVBoxLayout(Frame1);
    rows->addWidget(Combo1);
    rows->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command2, &QPushButton::clicked, this, &diaFuel::onOk);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);

    // Has to run before the preselection, because it empties and refills the list.
    ApplyLanguage();
    // Only a name that is exactly the opener's is chosen.
    const auto* name = opener_->findChild<QLineEdit*>(QStringLiteral("txtFuelName"));
    // A name missing from the table gives -1, which leaves the list with nothing selected.
    Combo1->setCurrentIndex(name ? Combo1->findText(name->text(), Qt::MatchExactly | Qt::MatchCaseSensitive)
                                 : -1);
}

void diaFuel::ApplyLanguage() {
    modMain::UseProgramTextFont(*this);
    setWindowTitle(DictText(QStringLiteral("Txt_Fuel_000")));
    Frame1->setTitle(DictText(QStringLiteral("Txt_Fuel_023")));
    Command2->setText(DictText(QStringLiteral("Txt_OK")));
    Command1->setText(DictText(QStringLiteral("Txt_Cancel")));
    // Clearing first keeps a repeated call from listing the fuels twice; it also loses the current
    // selection.
    Combo1->clear();
    // Items are added in table order, since onOk uses the list index directly as the table index.
    for (const FuelEntry& fuel : appState().FuelTable)
        Combo1->addItem(fuel.Name);
}

void diaFuel::onOk() {
    const int chosen = Combo1->currentIndex();
    // With nothing selected the index is -1; the opener then stays unchanged and the dialog still
    // closes as accepted.
    if (chosen >= 0 && chosen < FuelCount) {
        const FuelEntry& fuel = appState().FuelTable[std::size_t(chosen)];
        const auto setBox = [this](const char* name, const QString& text) {
            // A box the opener does not have is skipped, and the others are still filled.
            if (auto* box = opener_->findChild<QLineEdit*>(QString::fromLatin1(name)))
                box->setText(text);
        };
        setBox("txtFuelName", fuel.Name);
        const std::pair<const char*, double> numbers[] = {
            {"txtCO2Max", fuel.CO2Max}, {"txtHV", fuel.HeatingValue}, {"txtACoeff", fuel.ACoeff},
            {"txtBCoeff", fuel.BCoeff}, {"txtALPHA", fuel.Alpha},     {"txtO2rel", fuel.O2Ref},
            {"txtVss", fuel.Vss},       {"txtVair", fuel.Vair},       {"txtTd", fuel.Td},
        };
        // NumberText writes with the system locale's decimal separator, the one TextValue tries
        // first when reading a box.
        for (const auto& [name, value] : numbers)
            setBox(name, modSettings::NumberText(value));
        if (auto* kind = opener_->findChild<QCheckBox*>(QStringLiteral("chkFuelType")))
            kind->setChecked(fuel.isGaseous());
    }
    accept();
}
