#pragma once

#include <QWidget>

class QToolButton;

// The up and down arrow buttons of the spin box. A click steps on the press and repeats while
// the button is held; the arrows never take the input focus, so a click does not end typing.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

signals:
    void UpClick();
    void DownClick();

private:
    QToolButton* MakeArrow(Qt::ArrowType arrow, const QString& name);
};
