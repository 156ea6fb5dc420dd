/*
 * Holds the report's columns as a fixed table of entries, each with caption, data field, width and
 * visibility, and maps them to the columns of a grid. An entry's index never changes, while its
 * grid column depends on which entries are visible. The methods that show or hide entries leave
 * the grid numbers alone, so Renumber has to follow them; the constructor and Load call it
 * themselves. Load and Values use the same settings keys, so saved values can be read back.
 */
#include "data/reports/ReportColumns.h"

#include "core/AppState.h"
#include "core/SettingsFile.h"

const QString ReportColumns::Section = QStringLiteral("report_qrx");

namespace {

constexpr int NumberWidth = 500;
constexpr int ValueWidth = 1500;

// The entry index is part of the key, as in "col_width3", so moving an entry in the table would
// attach saved widths and visibility to another column.
QString columnWidthKey(int entry) {
    return QStringLiteral("col_width") + QString::number(entry);
}

QString visibleKey(int entry) {
    return QStringLiteral("col_visible") + QString::number(entry);
}

QString columnText(const char* key) {
    return modMain::DictText(QString::fromLatin1(key));
}

} // namespace

ReportColumns::ReportColumns() {
    const auto set = [this](int entry, const QString& caption, const QString& fieldName) {
        ReportColumn& c = entries_[std::size_t(entry)];
        c.caption = caption;
        c.fieldName = fieldName;
        // The name is resolved to a field reference once here.
        c.field = report::FieldRefOf(fieldName);
        c.width = entry == 0 ? NumberWidth : ValueWidth;
    };
    set(0, QStringLiteral("#"), QStringLiteral("number"));
    set(1, columnText("frm_flashMMC_026"), QStringLiteral("datetime"));
    set(2, columnText("frm_flashMMC_027"), QStringLiteral("status"));
    const QString field = columnText("frm_flashMMC_028");
    const QString output = columnText("Txt_AnaOut");
    // Captions and fields count differently for the outputs: i = 5 gives the caption ending " I2"
    // but the field "anaout6".
    for (int i = 0; i < 8; ++i) {
        const QString n = QString::number(i + 1);
        set(FirstValue + i, field + u' ' + n, QStringLiteral("display") + n);
        set(FirstOutput + i,
            output + (i < 4 ? QStringLiteral(" U") : QStringLiteral(" I")) + QString::number(i % 4 + 1),
            QStringLiteral("anaout") + n);
    }
    const QString relay = columnText("frmRel_006");
    set(19, relay + QStringLiteral(" #1"), QStringLiteral("relay1"));
    set(20, relay + QStringLiteral(" #2"), QStringLiteral("relay2"));
    set(21, QStringLiteral("PWM3"), QStringLiteral("pwm3"));
    set(22, QStringLiteral("InOuts1"), QStringLiteral("inouts1"));
    set(23, QStringLiteral("InOuts2"), QStringLiteral("inouts2"));
    Renumber();
}

void ReportColumns::setVisible(int entry, bool visible) {
    entries_[std::size_t(entry)].visible = visible;
}

// Numbers the visible entries from 0 without gaps and gives hidden ones -1. With entry 2 hidden,
// entries 0, 1, 2, 3 get 0, 1, -1, 2.
void ReportColumns::Renumber() {
    int next = 0;
    for (ReportColumn& c : entries_)
        c.gridColumn = c.visible ? next++ : -1;
}

// Never less than 2, even with fewer visible entries, so a grid column may have no entry behind
// it; EntryOfGridColumn returns -1 for such a one.
int ReportColumns::GridColumnCount() const {
    int visible = 0;
    for (const ReportColumn& c : entries_)
        visible += c.visible ? 1 : 0;
    return std::max(visible, 2);
}

// Visibility is tested as well, because an entry hidden since the last Renumber still carries its
// old number.
int ReportColumns::EntryOfGridColumn(int gridColumn) const {
    for (int entry = 0; entry < Count; ++entry)
        if (entries_[std::size_t(entry)].visible && entries_[std::size_t(entry)].gridColumn == gridColumn)
            return entry;
    return -1;
}

// Takes a grid column, not an entry index. The other numbers stay as they are until Renumber, so
// several columns can be hidden by the numbers the grid shows.
void ReportColumns::HideColumn(int column) {
    for (ReportColumn& c : entries_)
        if (c.gridColumn == column)
            c.visible = false;
}

// The second loop must come last, since it hides again what the first may have shown. Entries
// before FirstTogglable keep their state.
void ReportColumns::ShowAllColumns() {
    for (int entry = FirstTogglable; entry < Count; ++entry)
        setVisible(entry, true);
    for (int entry = FirstHiddenField; entry <= LastHiddenField; ++entry)
        setVisible(entry, false);
}

void ReportColumns::HideAllColumns() {
    for (int entry = FirstTogglable; entry < Count; ++entry)
        setVisible(entry, false);
}

void ReportColumns::Load() {
    QList<IniKeyValue> hidden;
    for (int entry = FirstHiddenField; entry <= LastHiddenField; ++entry)
        hidden.append({visibleKey(entry), QStringLiteral("0")});
    // Written before the loop reads, so these entries come back hidden whatever the section held
    // for them.
    modMain::SaveIniValues(Section, hidden);
    for (int entry = 0; entry < Count; ++entry) {
        ReportColumn& c = entries_[std::size_t(entry)];
        bool ok = false;
        const int width =
            modMain::ReadIniValue(Section, columnWidthKey(entry), QString::number(c.width)).toInt(&ok);
        // Text that is not a whole number leaves the width as it was.
        if (ok)
            c.width = width;
        // Only the exact text "1" means visible; any other stored text hides the column.
        c.visible =
            modMain::ReadIniValue(Section, visibleKey(entry), QStringLiteral("1")) == QLatin1String("1");
    }
    Renumber();
}

QList<IniKeyValue> ReportColumns::Values() const {
    QList<IniKeyValue> values;
    for (int entry = 0; entry < Count; ++entry) {
        const ReportColumn& c = entries_[std::size_t(entry)];
        values.append({columnWidthKey(entry), QString::number(c.width)});
        values.append({visibleKey(entry), c.visible ? QStringLiteral("1") : QStringLiteral("0")});
    }
    return values;
}
