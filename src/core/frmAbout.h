#pragma once

#include <QDialog>

// The about box of every edition but Kelda: the edition's picture, its web site, the version
// line and the analyser models the program serves.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
};
