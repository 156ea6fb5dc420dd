// The certificate backup: module memories into files, the main unit's with the factory backup block.
#include "data/memory/frmCertificate.h"

#include "blocks/BlockLink.h"
#include "core/CoreState.h"
#include "core/FileRoutines.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "data/memory/CertificateData.h"
#include "link/Detection.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPointer>

namespace {

// Slot has to be set before the address is computed, since the call takes no argument and works
// from the shared link state.
void selectMainUnit() {
    linkState().Slot = 0;
    modMain::ComputeDeviceAddress();
}

// Labels both error reports of WriteFlashEEFiles with the slot: slot 2 gives "... (modul: 2)".
QString writeLabel(int module) {
    return QStringLiteral("Zapis pamieci FlashEE do plikow (modul: %1)").arg(module);
}

} // namespace

// Names and serial numbers come from the window's labels, types and versions from the link tables
// of the current device, so the labels must be filled before a backup starts. A name label of
// "---" marks an empty slot. The other fields are filled for such a slot too, so a user of the
// result has to test present first.
certificate::BackupModules frmCertificate::backupModules() const {
    const LinkState& s = linkState();
    const std::uint8_t device = certificate::CurrentDevice();
    certificate::BackupModules modules;
    for (int m = 0; m < 4; ++m) {
        certificate::BackupModule& b = modules[std::size_t(m)];
        b.name = lblSensor[m]->text();
        b.present = b.name != u"---";
        b.type = s.ModuleTable[device][std::size_t(m)][0];
        b.serialText = lblSerialNo[m]->text();
        b.versionMajor = std::uint8_t(s.ModuleVersion[device][std::size_t(m)][0]);
        b.versionMinor = std::uint8_t(s.ModuleVersion[device][std::size_t(m)][1]);
    }
    return modules;
}

// The steps are chained so that a failure stops all later ones: files are written only after the
// read has completed and the block has been composed into the images.
void frmCertificate::BackupFlashEE() {
    // Messages and device traffic can let other events run, in which the window may be deleted.
    // The guarded pointer turns null then, and it is tested before members are used again.
    const QPointer<frmCertificate> self(this);
    if (linkState().NoAnswer)
        modMain::NawiazKontakt();
    if (!self)
        return;
    const bool done = ReadFlashEEImages() && self && AddFactBackup() && WriteFlashEEFiles();
    if (!self)
        return;
    if (done)
        messageBox(int(Prompter::Icon::Information),
                   QStringLiteral("Zapis plikow FlashEE dla urzadzenia zostal zakonczony powodzeniem!"));
    // Touches only shared link state, so it needs no window and runs after a failed backup too.
    // The refresh below does need the window, which may have gone while the message box was open.
    selectMainUnit();
    if (done && self)
        RefreshModules();
}

// Fills images_ for the two later steps. An incomplete read returns false, so BackupFlashEE goes
// no further.
bool frmCertificate::ReadFlashEEImages() {
    const QPointer<frmCertificate> self(this);
    coreState().Busy = true;
    UpdateControls();
    RedrawMenus();
    // A ticked chk512 gives 512 as the last cell and so a shorter read; otherwise the read goes to
    // the last cell of the image.
    const int lastCell = chk512->isChecked() ? 512 : ModuleMemoryImage::CellCount - 1;
    const QString reading = modulewindow::Text("txtFlashEE_001");
    // The callback shows progress in the status panel as slot, text and cell, for example "[2] ...
    // 37". It captures no window pointer.
    const certificate::BackupReadOutcome read =
        certificate::ReadBackupImages(images_, backupModules(), lastCell, [&reading](int module, int cell) {
            ShowInStatusPanel(QStringLiteral("[%1] %2 %3").arg(module).arg(reading).arg(cell));
        });
    if (!self)
        return false;
    // Nothing is written into the analyser: the status bar is read at the main unit again.
    selectMainUnit();
    if (!read.complete)
        messageBox(int(Prompter::Icon::Error),
                   sequences::UnansweredText(
                       QStringLiteral(
                           "Odczyt pamieci FlashEE przerwany: brak odpowiedzi modulu w slocie %1 (komorka "
                           "%2). Nie zapisano zadnego pliku.")
                           .arg(read.module)
                           .arg(read.cell)));
    // Busy is released only after the error box has been answered. Until then reject refuses to
    // close the window beneath it.
    coreState().Busy = false;
    UpdateControls();
    RedrawMenus();
    RedrawStatusBar();
    return read.complete;
}

// Works on images_ in memory only, so it must run after the read and before the files are written.
// An empty failure text means success.
bool frmCertificate::AddFactBackup() {
    const QString failure =
        certificate::ComposeFactoryBackup(images_, backupModules(), certificate::TodayDayNumber(),
                                          blocklink::blockOfName(QStringLiteral("O2")));
    // Called on both outcomes: with number 0 and an empty text on success, with 11 and the reason
    // on failure.
    modMain::ReportError(QStringLiteral("AddFactBackup"),
                         RunTimeError{failure.isEmpty() ? 0 : 11, objectName(), failure});
    return failure.isEmpty();
}

// Writes one file per present module and stops at the first failure or cancelled choice. Files
// already written for lower slots stay on disk.
bool frmCertificate::WriteFlashEEFiles() {
    const QPointer<frmCertificate> self(this);
    coreState().Busy = true;
    UpdateControls();
    RedrawMenus();
    const certificate::BackupModules modules = backupModules();
    bool written = true;
    for (int m = 0; m < 4 && written && self; ++m) {
        const certificate::BackupModule& module = modules[std::size_t(m)];
        if (!module.present)
            continue;
        QString path = QDir(imageFolder_).filePath(certificate::BackupFileName(module));
        // The question comes up only when chkOver is clear and the file exists. Yes keeps the path
        // and replaces the file; No leads to a dialog for another name.
        if (!chkOver->isChecked() && modMain::FileExists(path) &&
            prompter().message(Prompter::Icon::Question, WindowTitle,
                               QStringLiteral("Zastapic stary plik z pamiecia FlashEE?"),
                               Prompter::Buttons::YesNo) == Prompter::Reply::No) {
            Prompter::FileRequest request;
            request.filter = QStringLiteral("(*.bin)|*.bin");
            request.startFolder = imageFolder_;
            request.confirmOverwrite = true;
            const Prompter::FileChoice choice = prompter().saveFile(request);
            // A cancelled dialog is reported as 32755, any other failure as 20477 with choice.path
            // as its text. Both end the whole backup, not just this module's file.
            if (choice.outcome != Prompter::FileOutcome::Chosen) {
                const bool cancelled = choice.outcome == Prompter::FileOutcome::Cancelled;
                modMain::ReportError(
                    writeLabel(m),
                    RunTimeError{cancelled ? 32755 : 20477, objectName(),
                                 cancelled ? QStringLiteral("Cancel was selected.") : choice.path});
                written = false;
                break;
            }
            if (choice.path.isEmpty()) {
                messageBox(int(Prompter::Icon::Information), QStringLiteral("Musisz wskazac jakis plik!"));
                written = false;
                break;
            }
            path = choice.path;
        }
        // The panel shows the path from the last folder separator before the name:
        // "D:/kopie/FlashEE_1.bin" becomes "/FlashEE_1.bin". A file the user named differently is
        // shown with its full path.
        const qsizetype from = path.indexOf(QStringLiteral("/FlashEE_"));
        ShowInStatusPanel(QStringLiteral("Zapis: ") + (from < 0 ? path : path.mid(from)));
        const QString error = memimage::WriteImageFile(path, images_[std::size_t(m)]);
        if (!error.isEmpty()) {
            modMain::ReportError(writeLabel(m), RunTimeError{75, objectName(), error});
            written = false;
        }
    }
    if (!self)
        return false;
    coreState().Busy = false;
    UpdateControls();
    RedrawMenus();
    RedrawStatusBar();
    return written;
}
