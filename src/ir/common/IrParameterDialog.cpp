/*
 * Frames a parameter form with save and close buttons and handles its groups of radio buttons. A
 * derived dialog passes its body to layOut, builds groups with optionGroup or gasGroup and reads
 * them back with CheckedIndex. The save click leads to the virtual onSave, whose results can go to
 * the opener's controls by name. While a Saving object lives, reject does nothing and the dialog
 * stays open.
 */
#include "ir/common/IrParameterDialog.h"

#include "core/CodeTables.h"
#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using modulewindow::ElementName;
using modulewindow::Named;

IrParameterDialog::IrParameterDialog(const QString& name, const QString& designTitle, QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(designTitle);
    setModal(true);
    OKButton = modulewindow::Button(QStringLiteral("OKButton"), QStringLiteral("Save"), this);
    CancelButton = modulewindow::Button(QStringLiteral("CancelButton"), QStringLiteral("Close"), this);
}

// Meant for one call per dialog: a second call would connect the button again, and one click would
// then save twice.
void IrParameterDialog::layOut(QLayout* body) {
    modulewindow::LayOutDialog(*this, body, OKButton, CancelButton);
    connect(OKButton, &QPushButton::clicked, this, [this] { onSave(); });
}

// Taken by value, so the two button entries go into the dialog's own copy of the table.
void IrParameterDialog::applyCaptions(std::vector<modulewindow::Caption> table) {
    using modulewindow::Key;
    table.push_back({QStringLiteral("OKButton"), {Key("Txt_Save")}});
    table.push_back({QStringLiteral("CancelButton"), {Key("Txt_Close")}});
    modulewindow::ApplyCaptions(*this, table);
}

QGroupBox* IrParameterDialog::optionGroup(const char* frame, const char* title, const char* array,
                                          const std::vector<QString>& captions, Options& into, int columns,
                                          const std::vector<int>& indices) {
    QGroupBox* group = modulewindow::Group(frame, title, this);
    auto* grid = new QGridLayout(group);
    // Rounded up: 5 captions in 2 columns give (5 + 1) / 2 = 3 rows. columns must be at least 1.
    const int rows = int((captions.size() + std::size_t(columns) - 1) / std::size_t(columns));
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const int index = i < indices.size() ? indices[i] : int(i);
        auto* option = Named<QRadioButton>(ElementName(array, index), group);
        option->setText(captions[i]);
        // Fills column by column: with 3 rows, i = 4 lands in row 1 of column 1.
        grid->addWidget(option, int(i) % rows, int(i) / rows);
        into.push_back(option);
    }
    return group;
}

QGroupBox* IrParameterDialog::gasGroup(std::span<const std::uint8_t> codes, Options& into) {
    // The buttons are named by gas code, as the module knows them.
    std::vector<QString> captions;
    std::vector<int> indices;
    for (const std::uint8_t code : codes) {
        captions.push_back(modMain::GetIrGasName(code));
        indices.push_back(code);
    }
    return optionGroup("Frame1", "Measured gas", "Option1", captions, into, 2, indices);
}

// Gives the position in the vector, not the number in the button's name: with gas codes 3 and 7,
// checking the second button gives 1.
std::optional<int> IrParameterDialog::CheckedIndex(const Options& options) {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i]->isChecked())
            return int(i);
    return std::nullopt;
}

void IrParameterDialog::Select(const Options& options, std::optional<int> index) {
    // Buttons of one frame exclude each other; none checked needs that switched off for a moment.
    for (QRadioButton* option : options) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    // An index outside the group leaves it cleared.
    if (index && *index >= 0 && std::size_t(*index) < options.size())
        options[std::size_t(*index)]->setChecked(true);
}

QWidget* IrParameterDialog::Opener() {
    return dialogOpener().CallerForm;
}

void IrParameterDialog::ShowInOpener(const QString& control, const QString& text) {
    modulewindow::SetControlText(Opener(), control, text);
}

void IrParameterDialog::showError(const QString& text) {
    prompter().error(windowTitle(), text);
}

IrParameterDialog::Saving::Saving(IrParameterDialog& dialog) : dialog_(dialog) {
    dialog_.saving_ = true;
}

IrParameterDialog::Saving::~Saving() {
    dialog_.saving_ = false;
}

// Qt sends Escape and the title bar's close button through here too, so this one test holds them
// off during a save.
void IrParameterDialog::reject() {
    if (!saving_)
        QDialog::reject();
}
