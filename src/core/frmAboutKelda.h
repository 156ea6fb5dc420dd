#pragma once

#include <QDialog>

// The about box of the Kelda edition: its picture, the distributor's web site and e-mail,
// the version line and the analyser model.
class frmAboutKelda : public QDialog {
    Q_OBJECT
public:
    explicit frmAboutKelda(QWidget* parent = nullptr);
};
