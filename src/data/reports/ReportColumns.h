#pragma once

#include "core/IniFile.h"
#include "data/reports/ReportTexts.h"

#include <QList>
#include <QString>

#include <array>

// One column of the report grid.
struct ReportColumn {
    QString caption;
    bool visible = true;
    int width = 1500;    // twips
    int gridColumn = -1; // its place in the grid, -1 while hidden
    QString fieldName;   // the reader's field name
    report::FieldRef field;
};

// The report grid's 24 columns in their fixed order: "#", date and time, status, the eight
// report fields, the outputs U1..U4 and I1..I4, relays 1 and 2, PWM3 and the two I/O lines.
// Their widths and visibility live in section "report_qrx" of the settings file.
class ReportColumns {
public:
    static constexpr int Count = 24;
    // Entries by what they hold.
    static constexpr int FirstValue = 3;       // the report fields, outputs and states
    static constexpr int FirstHiddenField = 7; // report fields 5..8 start hidden
    static constexpr int LastHiddenField = 10;
    static constexpr int FirstOutput = 11;
    static constexpr int LastOutput = 18;
    static constexpr int FirstState = 19; // relays and PWM3
    static constexpr int LastState = 21;
    static constexpr int FirstTogglable = 2; // "#" and the date and time stay

    // Captions from the dictionary, design widths, every entry visible.
    ReportColumns();

    const ReportColumn& operator[](int entry) const { return entries_[std::size_t(entry)]; }
    void setVisible(int entry, bool visible);
    void setWidth(int entry, int twips) { entries_[std::size_t(entry)].width = twips; }

    // Numbers the visible entries from 0 in table order into their grid columns.
    void Renumber();
    // How many columns the grid has: the visible entries, at least 2.
    int GridColumnCount() const;
    // The entry shown in a grid column; -1 for none (the second column of a grid with one).
    int EntryOfGridColumn(int gridColumn) const;

    // Every entry in grid column `column` becomes hidden.
    void HideColumn(int column);
    // Entries 2..23 shown, then report fields 5..8 hidden again.
    void ShowAllColumns();
    // Entries 2..23 hidden.
    void HideAllColumns();

    // Reads widths and visibility from the settings file, after writing "0" into the
    // visibility of report fields 5..8: they start hidden at every load.
    void Load();
    // The keys Load reads, as they stand now.
    QList<IniKeyValue> Values() const;

    static const QString Section;

private:
    std::array<ReportColumn, Count> entries_;
};
