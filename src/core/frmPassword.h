#pragma once

#include <QDialog>

class QLineEdit;

// The access-code dialog: the typed code opens service or factory mode.
class frmPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmPassword(QWidget* parent = nullptr);

private:
    QLineEdit* code_;
};
