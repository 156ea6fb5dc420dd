// The memory editor's reads and writes: the module, image files and single cells.
#include "data/memory/frmFlashEE.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/FileRoutines.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "data/memory/FlashImageModel.h"
#include "data/memory/FlashImageState.h"
#include "data/memory/MemoryTransfer.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/WindowSequence.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

using modulewindow::Text;

namespace {

// Saving and loading share this one remembered folder, so a file saved in one place is looked for
// there at the next load.
const QString FlashEESection = QStringLiteral("FlashEE");
const QString DirKey = QStringLiteral("DirInit");

// Falls back on the data folder as long as neither a save nor a load has stored a folder.
QString imageFolder() {
    return modMain::ReadIniValue(FlashEESection, DirKey, appState().DataFolder);
}

// For the serial text 12345 the file dialogs propose 12345_FlashEE.bin.
QString proposedName(const QString& serial) {
    return serial + QStringLiteral("_FlashEE.bin");
}

// The serial number the image itself carries: its module's, or the one in its cell 3.
QString imageSerial(const FlashImageState& state) {
    // A known source module takes precedence. A file whose bytes differ from the image held clears
    // that module in readFromFile, and the name then comes from cell 3 of the loaded bytes.
    return state.Source.module ? state.Source.module->serial : flashee::ImageSerial(state.FlashImage);
}

// Pages 3 and 17 come out as "3, 17"; an empty list gives an empty string.
QString pageList(const QList<int>& pages) {
    QStringList out;
    for (int page : pages)
        out << QString::number(page);
    return out.join(QStringLiteral(", "));
}

} // namespace

// Runs the whole "read" command around FlashReadFromSensor and sorts its result into three ends: a
// complete image is shown from page 0, a cancelled read closes the window, and an unanswered page
// is reported by its number. transferRunning_ is raised inside FlashReadFromSensor but lowered
// here, so it still holds while the result is being shown.
void frmFlashEE::readFromSensor() {
    const QPointer<frmFlashEE> self(this);
    setBusy(true);
    updateControls();
    RedrawMenus();
    // The bytes go off the view before the shared image is overwritten, so that a half-read image
    // does not pass for data.
    model_->setBytesShown(false);
    bool cancelled = false;
    int stoppedAt = -1;
    FlashReadFromSensor(&cancelled, &stoppedAt);
    if (!self)
        return;
    // FlashReadFromSensor lowers this flag at its start and raises it only for a full read. A
    // false value therefore covers both a cancel and a stop, and cancelled tells them apart.
    if (flashImageState().FlashImageComplete) {
        showImage();
        txtEEAddr->setText(QStringLiteral("0"));
        goToPage(0);
    } else if (cancelled) {
        RedrawMenus();
        // Lowered before finishClose, because a close during a running transfer waits for the next
        // page, and no further page comes.
        transferRunning_ = false;
        finishClose();
        return;
    } else {
        prompter().error(windowTitle(),
                         sequences::UnansweredText(
                             QStringLiteral("Nie udało sie odczytać całej zawartosći pamięci FlashEE") +
                             u'\n' + Text("txtFlashEE_021") + u' ' + QString::number(stoppedAt)));
    }
    updatePageView();
    setBusy(false);
    updateControls();
    RedrawMenus();
    transferRunning_ = false;
    // A close asked for after the last page's callback could no longer cancel the read, so it is
    // honoured here, once transferRunning_ is down.
    closeIfAsked();
}

// Reads straight into the shared FlashImage, without a buffer of its own, so the former image is
// lost even if the read fails. The caller must lower transferRunning_ afterwards.
void frmFlashEE::FlashReadFromSensor(bool* cancelled, int* stoppedAt) {
    FlashImageState& state = flashImageState();
    state.FlashImageComplete = false;
    // The image is overwritten from here on: it is nobody's until the read completes.
    state.Source = {};
    transferRunning_ = true;
    setBusy(true);
    updateControls();
    RedrawMenus();
    const flashee::ReadOutcome outcome =
        flashee::ReadCells(state.FlashImage, 0, ModuleMemoryImage::CellCount - 1, [this](int page) {
            // The callback is the only place where a read in progress looks for a stop request;
            // returning false ends the read at this page.
            if (!goesOn())
                return false;
            showTransferStatus("txtFlashEE_001", page);
            return true;
        });
    *cancelled = outcome.cancelled;
    *stoppedAt = outcome.stoppedAt;
    // FlashImageComplete is still false and Source still empty here, as set at the start, so a
    // cancelled read leaves no image that counts as a module's.
    if (outcome.cancelled)
        return;
    state.FlashImageComplete = outcome.complete;
    // Only a complete read is credited to this module. After a stop the partly filled image stays
    // without a source.
    if (outcome.complete)
        state.Source.module = module_;
    updatePageView();
    // Even a stopped read has overwritten a loaded file's bytes. With this flag left on,
    // imageShown() would go on presenting the mixture as an image.
    imageFromFile_ = false;
    imageFilePath_.clear();
    setBusy(false);
    updateControls();
    RedrawMenus();
    RedrawStatusBar();
}

void frmFlashEE::serialWritten(const std::array<std::uint8_t, 4>& cell3) {
    // Asked before module_ changes: afterwards the image's source would still carry the old serial
    // number and no longer match this window's module.
    const bool readShown = ownReadShown();
    module_.serial = flashee::SerialOf(cell3);
    if (readShown)
        flashImageState().Source.module = module_;
}

// Any mismatch between image, source and target only changes the icon to a warning; the user can
// still answer yes. The icon and the question are built from the same three values.
bool frmFlashEE::writeConfirmed() {
    const FlashImageState& state = flashImageState();
    const bool mismatch = flashee::MismatchOf(state.FlashImage, state.Source, module_).any();
    return prompter().askedYes(mismatch ? Prompter::Icon::Warning : Prompter::Icon::Question, windowTitle(),
                               flashee::WriteQuestion(state.FlashImage, state.Source, module_),
                               Prompter::Buttons::YesNo);
}

// Works in a fixed order: confirm, write the pages, take over the serial number, store, identify
// again, report. A cancel or a stop leaves before the store step.
void frmFlashEE::saveToSensor() {
    const QPointer<frmFlashEE> self(this);
    // The question box runs its own event loop, so the window may be gone when the answer comes;
    // self is tested before any member is touched.
    if (!writeConfirmed() || !self)
        return;
    transferRunning_ = true;
    setBusy(true);
    updateControls();
    RedrawMenus();
    const flashee::WriteOutcome outcome = flashee::WriteImage(flashImageState().FlashImage, [this](int page) {
        if (!goesOn())
            return false;
        showTransferStatus("txtFlashEE_007", page);
        return true;
    });
    if (!self)
        return;
    if (outcome.cancelled) {
        // The pages written so far stay written; nothing is stored.
        setBusy(false);
        updateControls();
        RedrawMenus();
        transferRunning_ = false;
        finishClose();
        return;
    }
    // Cell 3 holds the serial number, so the module is known by the new one from here on. This
    // comes before the test for a stopped write, since such a write can already have changed the
    // cell.
    if (!outcome.failedCells.contains(3))
        serialWritten(flashImageState().FlashImage.cell(3));
    if (outcome.stopped) {
        setBusy(false);
        transferRunning_ = false;
        updateControls();
        RedrawMenus();
        prompter().error(windowTitle(),
                         sequences::UnansweredText(Text("txtFlashEE_008") + u'\n' + Text("txtFlashEE_024") +
                                                   u' ' + pageList(outcome.failedCells)));
        closeIfAsked();
        return;
    }
    // The result is kept and reported only after the identification, when the window's own module
    // is selected again.
    const bool stored = modulecells::store();
    modMain::CheckCpuModule();
    if (!self)
        return;
    // The identification selected the main unit; the window goes on with its own module.
    selectOwnModule();
    updatePageView();
    // A failed store outranks failed cells: if pages 5 and 9 failed and the store did too, only
    // the store error is shown.
    if (!stored)
        prompter().error(windowTitle(),
                         sequences::UnansweredText(Text("txtFlashEE_008") + u'\n' + Text("txtFlashEE_026")));
    else if (!outcome.failedCells.isEmpty())
        prompter().warning(Text("txtFlashEE_010"),
                           Text("txtFlashEE_023") + u' ' + pageList(outcome.failedCells));
    else
        prompter().information(Text("txtFlashEE_010"), Text("txtFlashEE_009"));
    setBusy(false);
    updateControls();
    RedrawMenus();
    transferRunning_ = false;
    closeIfAsked();
}

// Parses all four boxes even after one has failed, putting 0 in its place. The decimal texts 1, x,
// 3, 4 give the bytes 1, 0, 3, 4 with ok false, so the bytes may be used only when ok is true.
std::array<std::uint8_t, 4> frmFlashEE::dataBoxBytes(bool hex, bool* ok) const {
    std::array<std::uint8_t, 4> bytes{};
    *ok = true;
    for (std::size_t k = 0; k < 4; ++k) {
        const auto value = flashee::ByteFromText(txtEEData[k]->text(), hex);
        *ok = *ok && value.has_value();
        bytes[k] = value.value_or(0);
    }
    return bytes;
}

// Writes one cell and then shows what the module returned, not what was typed. The image on show
// is changed only if it is this module's own read.
void frmFlashEE::saveOneCell() {
    const bool hex = cbHexFormat->isChecked();
    bool bytesOk = false;
    const std::array<std::uint8_t, 4> bytes = dataBoxBytes(hex, &bytesOk);
    const std::optional<int> page = flashee::PageFromText(txtEEAddr->text());
    // Nothing is sent unless the page and all four bytes are valid.
    if (!page || !bytesOk) {
        prompter().warning(windowTitle(), Text("txtFlashEE_025"));
        return;
    }
    const QPointer<frmFlashEE> self(this);
    setBusy(true);
    updateControls();
    const std::optional<ModuleMemoryImage::Cell> readBack = flashee::WriteCellChecked(*page, bytes);
    if (!self)
        return;
    setBusy(false);
    updateControls();
    if (!readBack) {
        prompter().error(windowTitle(), sequences::UnansweredText(Text("txtFlashEE_008")));
        return;
    }
    // Uses the number format picked up at the start, the one the typed bytes were parsed with.
    for (std::size_t k = 0; k < 4; ++k)
        txtEEData[k]->setText(flashee::ByteText((*readBack)[k], hex));
    FlashImageState& state = flashImageState();
    // Another editor may have replaced the image meanwhile; this module's cell goes only into
    // this module's read.
    if (ownReadShown()) {
        state.FlashImage.setCell(*page, *readBack);
        model_->pageChanged(*page);
    }
    // Page 3 carries the serial number, so writing it renames the module even when another image
    // is on show.
    if (*page == 3)
        serialWritten(*readBack);
    updateControls();
    prompter().information(windowTitle(), Text("txtFlashEE_009"));
}

// A dismissed dialog changes nothing and shows no message; an invalid name and a failed write each
// report an error. All these ways meet at the end, where the busy state is lifted.
void frmFlashEE::saveToFile() {
    const QString folder = imageFolder();
    setBusy(true);
    updateControls();
    RedrawMenus();
    Prompter::FileRequest request;
    request.filter = QStringLiteral(" (*.bin)|*.bin|");
    request.proposedName = proposedName(imageSerial(flashImageState()));
    request.startFolder = folder;
    request.confirmOverwrite = true;
    const Prompter::FileChoice choice = prompter().saveFile(request);
    if (choice.outcome == Prompter::FileOutcome::Chosen) {
        const QString error = memimage::WriteImageFile(choice.path, flashImageState().FlashImage,
                                                       ModuleMemoryImage::EditorFileTail);
        // An empty string means success. Only then is the folder remembered and the file named as
        // a source; Source.module stays, so a saved read still counts as this module's.
        if (error.isEmpty()) {
            modMain::SaveIniValue(FlashEESection, DirKey, modMain::GetFolderOrDataFolder(choice.path));
            flashImageState().Source.file = choice.path;
            prompter().information(windowTitle(),
                                   Text("txtFlashEE_005") + QStringLiteral(": ") + choice.path);
            imageFromFile_ = true;
            imageFilePath_ = choice.path;
        } else {
            prompter().error(windowTitle(), Text("txtFlashEE_006") + u'\n' + error);
        }
    } else if (choice.outcome == Prompter::FileOutcome::InvalidName) {
        prompter().error(windowTitle(), Text("txtFlashEE_006") + u'\n' + choice.path);
    }
    setBusy(false);
    updateControls();
    RedrawMenus();
}

void frmFlashEE::readFromFile() {
    imageFromFile_ = false;
    Prompter::FileRequest request;
    request.filter = QStringLiteral("Flash EE Files (*.bin)|*.bin");
    // The proposed name comes from the module state here, whereas saveToFile takes it from the
    // image.
    request.proposedName = proposedName(moduleState().DeviceSerialText);
    request.startFolder = imageFolder();
    request.defaultExtension = QStringLiteral("bin");
    const Prompter::FileChoice choice = prompter().openFile(request);
    if (choice.outcome == Prompter::FileOutcome::Chosen) {
        // Remembered before the file is read, so the folder is kept even when the file turns out
        // to be unusable.
        modMain::SaveIniValue(FlashEESection, DirKey, modMain::GetFolderOrDataFolder(choice.path));
        // FlashImage and its Source are replaced only if read.image is set; a short or unreadable
        // file leaves both as they were.
        const memimage::ReadResult read = memimage::ReadImageFile(choice.path);
        if (read.image) {
            FlashImageState& state = flashImageState();
            // A file of the very bytes of the image held is still that module's read; any other
            // file's module is unknown.
            if (*read.image != state.FlashImage)
                state.Source.module.reset();
            state.Source.file = choice.path;
            // Assigned after the comparison above, which needs the image held until now.
            state.FlashImage = *read.image;
            // An image from a file does not count as a fresh read, even when its module is still
            // known. imageShown() then rests on imageFromFile_, and saveOneCell leaves the image
            // alone.
            state.FlashImageComplete = false;
            showImage();
            imageFromFile_ = true;
            imageFilePath_ = choice.path;
        } else if (read.failure == memimage::ReadFailure::TooShort) {
            prompter().error(windowTitle(),
                             Text("txtFlashEE_022") + u'\n' +
                                 QStringLiteral("%1 (%2 B)").arg(choice.path).arg(read.bytesFound));
        } else {
            modMain::ReportError(
                QStringLiteral("File read"),
                RunTimeError{75, objectName(), choice.path + QStringLiteral(": ") + read.reason});
        }
    } else if (choice.outcome == Prompter::FileOutcome::InvalidName) {
        modMain::ReportError(QStringLiteral("File read"), RunTimeError{20477, objectName(), choice.path});
    }
    updatePageView();
    updateControls();
}
