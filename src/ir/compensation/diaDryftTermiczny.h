#pragma once

#include "ir/compensation/DriftTableDialog.h"

class QLabel;
class QPushButton;

// The thermal-drift table of the two-channel IR slot module and of the stand-alone sensors, in
// its design captions, with the state label that says whether each curve has the two points in
// use the compensation needs. Captures take the opener's Text1 and Text14 (Text25_4 on types
// 28..30).
class diaDryftTermiczny : public DriftTableDialog {
    Q_OBJECT
public:
    explicit diaDryftTermiczny(QWidget* parent = nullptr);

    // Opens the dialog for `opener` (CallerForm); the opener's click gets here once no window
    // sequence runs.
    static void OpenFor(QWidget& opener);

    // Label3: "ACTIVE" in green when both curves have at least two points in use, else
    // "INACTIVE" in red.
    void ActiveInactive();

protected:
    void temperaturesRefused() override;
    void tableShown() override { ActiveInactive(); }

private:
    QLabel* Label3;
    QPushButton* Command2;  // Default
    QPushButton* Command13; // Save
    QPushButton* Command1;  // Close
};
