/*
 * Shows the program's questions as Qt dialogs: message boxes, file choices and text input. Each
 * method translates the neutral request into Qt's terms, runs the dialog over the active window
 * and translates the result back, so the caller waits until the user has answered. chooseFile
 * relies on NameFiltersOf to convert the filter string.
 */
#include "app/WidgetPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

Prompter::Reply WidgetPrompter::message(Icon icon, const QString& title, const QString& text,
                                        Buttons buttons) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Escape counts as Cancel where that button exists, as No in a Yes/No box and as Ok when Ok
    // stands alone, which falls to the default branch.
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return Reply::Cancel;
    case QMessageBox::Yes:
        return Reply::Yes;
    case QMessageBox::No:
        return Reply::No;
    default:
        return Reply::Ok;
    }
}

QStringList NameFiltersOf(const QString& filter) {
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // Steps through description and pattern pairs. A last description without a pattern is
    // dropped: "A|*.a|B" gives only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ').trimmed();
        if (patterns.isEmpty())
            continue;
        const QString bracketed = u'(' + patterns + u')';
        // A description that already ends in its patterns is not given them twice, so "Text
        // (*.txt)|*.txt" stays "Text (*.txt)". Trimming covers an empty description, which leaves
        // just "(*.txt)".
        filters.append(description.endsWith(bracketed) ? description
                                                       : (description + u' ' + bracketed).trimmed());
    }
    return filters;
}

Prompter::FileChoice WidgetPrompter::chooseFile(FileDialog kind, const FileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.startFolder);
    const bool save = kind == FileDialog::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const QStringList filters = NameFiltersOf(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QFileInfo chosen(dialog.selectedFiles().first());
    // Only the name and its folder are tested, because a file about to be saved need not exist
    // yet.
    if (chosen.fileName().isEmpty() || !chosen.absoluteDir().exists())
        return {FileOutcome::InvalidName, chosen.filePath()};
    return {FileOutcome::Chosen, chosen.absoluteFilePath()};
}

std::optional<QString> WidgetPrompter::input(const QString& prompt, const QString& title,
                                             const QString& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                               defaultText, &ok);
    // The flag tells a cancelled box from an empty text that was accepted: the first gives
    // nullopt, the second an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}
