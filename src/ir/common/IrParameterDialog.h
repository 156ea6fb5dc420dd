#pragma once

#include "modules/base/WindowCaptions.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QGroupBox;
class QLayout;
class QPushButton;
class QRadioButton;

// What the four IR parameter dialogs share: a save and a close button under their body, the
// captions with the save and close keys, the window they update, and no closing while a save
// waits for the module.
class IrParameterDialog : public QDialog {
    Q_OBJECT
public:
    // The buttons of one group, in index order.
    using Options = std::vector<QRadioButton*>;

    // The window that opened the dialog and gets its results (CallerForm), or nullptr.
    static QWidget* Opener();
    // The opener's control by name gets the text; nothing when the opener or control is gone.
    static void ShowInOpener(const QString& control, const QString& text);

protected:
    IrParameterDialog(const QString& name, const QString& designTitle, QWidget* parent);

    // Puts the body above the buttons and connects the save button.
    void layOut(QLayout* body);
    // The table's captions and the save (Txt_Save) and close (Txt_Close) buttons.
    void applyCaptions(std::vector<modulewindow::Caption> table);
    virtual void onSave() = 0;

    // A frame of option buttons "<array>_<index>" with their captions in `columns` columns, the
    // indices counting from 0 unless given.
    QGroupBox* optionGroup(const char* frame, const char* title, const char* array,
                           const std::vector<QString>& captions, Options& into, int columns = 1,
                           const std::vector<int>& indices = {});
    // "Frame1" of gas buttons "Option1_<code>" in two columns, captioned with the gas names.
    QGroupBox* gasGroup(std::span<const std::uint8_t> codes, Options& into);
    static std::optional<int> CheckedIndex(const Options& options);
    // Checks the button at index, or clears the group when there is none.
    static void Select(const Options& options, std::optional<int> index);

    // The error box with the dialog's title.
    void showError(const QString& text);

    // The dialog's close refused while a save runs.
    class Saving {
    public:
        explicit Saving(IrParameterDialog& dialog);
        ~Saving();
        Saving(const Saving&) = delete;
        Saving& operator=(const Saving&) = delete;

    private:
        IrParameterDialog& dialog_;
    };

    void reject() override;

    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    bool saving_ = false;
};
