/*
 * Builds the named widgets and layouts of the module windows and their dialogs, and turns values
 * and device results into texts and messages. The builders give each control an object name, by
 * which ApplyCaptions can find it later; ElementName numbers the members of an array. Radio
 * buttons carry their array index as button id, so CheckOption and CheckedOption deal in plain
 * indexes. Messages go through prompter() and draw on the dictionary texts.
 */
#include "modules/base/WindowParts.h"

#include "link/WindowSequence.h"

#include "core/AppState.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "modules/base/WindowCaptions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace modulewindow {

QLabel* Label(const QString& name, const QString& caption, QWidget* parent) {
    auto* l = Named<QLabel>(name, parent);
    l->setText(caption);
    return l;
}

QLineEdit* Box(const QString& name, QWidget* parent, const char* widest, bool readOnly) {
    auto* edit = Named<QLineEdit>(name, parent);
    edit->setReadOnly(readOnly);
    edit->setAlignment(Qt::AlignRight);
    // Measured in the font the box has now; a larger font set later does not widen the box.
    const int width = edit->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)) + 12;
    edit->setFixedWidth(width);
    if (readOnly)
        edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QGroupBox* Group(const char* name, const char* title, QWidget* parent) {
    auto* g = Named<QGroupBox>(name, parent);
    g->setTitle(QString::fromUtf8(title));
    return g;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = Named<QPushButton>(name, parent);
    b->setText(caption);
    return b;
}

// The group must not have a layout yet, since the row is installed as its layout. The same holds
// for the frames given to Options and DecimalPointOptions.
void InRow(QGroupBox* group, std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout(group);
    for (QWidget* w : widgets)
        row->addWidget(w);
}

// The owner holds the button group while the frame holds the radio buttons, so the group must not
// outlive its use by the owner's code. The index serves as name suffix and as id: the third
// caption becomes array_2 with id 2.
QButtonGroup* Options(QWidget* owner, QGroupBox* frame, const char* array, const QStringList& captions) {
    auto* group = new QButtonGroup(owner);
    auto* column = new QVBoxLayout(frame);
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = Named<QRadioButton>(ElementName(array, i), frame);
        option->setText(captions[i]);
        group->addButton(option, i);
        column->addWidget(option);
    }
    // The stretch takes up spare height, so the options stay together at the top.
    column->addStretch();
    return group;
}

QButtonGroup* DecimalPointOptions(QWidget* owner, QGroupBox* frame, const char* array) {
    auto* group = new QButtonGroup(owner);
    auto* grid = new QGridLayout(frame);
    const std::array<const char*, 5> points{"-1", "0", "1", "2", "3"};
    const std::array<const char*, 5> factors{"10", "1", "0.1", "0.01", "0.001"};
    // The id is one above the number shown: id 3 reads "2", and gastype::DecimalCode(3) gives 2.
    // The factor labels count downwards, so that row has Label1_6 with "0.01".
    for (int k = 0; k < 5; ++k) {
        auto* option = Named<QRadioButton>(ElementName(array, k), frame);
        option->setText(QString::fromLatin1(points[std::size_t(k)]));
        group->addButton(option, k);
        grid->addWidget(option, k, 0);
        grid->addWidget(
            Label(ElementName("Label1", 9 - k), QString::fromLatin1(factors[std::size_t(k)]), frame), k, 1);
    }
    return group;
}

void CheckOption(QButtonGroup* group, std::optional<int> option) {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared. Without this, passing no option would leave the old choice standing.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
    // An id the group does not have finds no button and leaves nothing checked.
    if (option && group->button(*option))
        group->button(*option)->setChecked(true);
}

std::optional<int> CheckedOption(const QButtonGroup* group) {
    // checkedId() is -1 when nothing is checked, which becomes nullopt here.
    const int id = group->checkedId();
    return id >= 0 ? std::optional<int>(id) : std::nullopt;
}

void FrameBehind(QGridLayout* grid, QGroupBox* frame, int first, int last, int lastRow) {
    // The last two arguments are spans, not end positions: columns 2..5 with lastRow 4 take 5 rows
    // and 4 columns.
    grid->addWidget(frame, 0, first, lastRow + 1, last - first + 1);
    grid->setColumnMinimumWidth(first, 6);
    grid->setColumnMinimumWidth(last, 6);
    grid->setRowMinimumHeight(0, frame->fontMetrics().height() + 4);
    grid->setRowMinimumHeight(lastRow, 6);
}

void Headings(QGridLayout* grid, QWidget* parent, int row, std::initializer_list<Heading> headings) {
    for (const Heading& h : headings)
        grid->addWidget(Label(QString::fromLatin1(h.name), QString::fromLatin1(h.caption), parent), row,
                        h.column);
}

void LayOutDialog(QDialog& dialog, QLayout* body, QPushButton* save, QPushButton* close) {
    save->setDefault(true);
    // Closing goes through reject(), which is virtual, so a dialog that overrides it keeps its
    // say. The save button's click is not connected here.
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size hint: the user cannot resize it, and it follows when
    // its contents grow or shrink.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString Text(const char* key) {
    return modMain::DictText(QString::fromLatin1(key));
}

// An empty dictionary text counts as missing.
QString TextOr(const char* key, const QString& fallback) {
    const QString text = Text(key);
    return text.isEmpty() ? fallback : text;
}

QString signalText(std::optional<int> microvolts) {
    return shown(microvolts, channelblock::formatSignal);
}

// The box's text is selected on failure, so that the user's next typing replaces it. Callers must
// stop on nullopt, as no message is shown here.
std::optional<double> NumberIn(QLineEdit* box) {
    const auto value = modMain::NumberBoxValue(box->text());
    if (!value) {
        box->setFocus();
        box->selectAll();
    }
    return value;
}

bool ConfirmChannelOff(std::optional<std::uint8_t> keptType) {
    // A channel without a known type, or one already off, loses nothing and needs no question.
    if (!keptType || *keptType == channelblock::ChannelOff)
        return true;
    return prompter().message(Prompter::Icon::Warning, Text("TxtCpu_015"), Text("TxtCpu_014"),
                              Prompter::Buttons::YesNo) != Prompter::Reply::No;
}

void ShowWriteFailed(const char* key) {
    prompter().error(modMain::DefaultTitle(), sequences::UnansweredText(Text(key)));
}

bool ReportCalibration(channelblock::device::Outcome outcome, double factor) {
    using channelblock::device::Outcome;
    // Only Done falls through to true; the other two outcomes have shown their message before
    // returning false.
    switch (outcome) {
    case Outcome::Refused:
        // The values an Offset16 command can carry at this factor.
        prompter().error(modMain::DefaultTitle(),
                         Text("TxtMod_001") + QStringLiteral(" %1 .. %2")
                                                  .arg(-32768.0 / factor, 0, 'g', 10)
                                                  .arg(32767.0 / factor, 0, 'g', 10));
        return false;
    case Outcome::Unanswered:
        ShowWriteFailed();
        return false;
    case Outcome::Done:
        break;
    }
    return true;
}

// Qt stacks override cursors, so each instance adds one and its destructor removes one; nested
// instances keep the hourglass until the outermost ends.
WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace modulewindow
