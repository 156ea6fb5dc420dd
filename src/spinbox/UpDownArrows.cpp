#include "spinbox/UpDownArrows.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetNoConstraint);
    QToolButton* up = MakeArrow(Qt::UpArrow, QStringLiteral("UpButton"));
    QToolButton* down = MakeArrow(Qt::DownArrow, QStringLiteral("DownButton"));
    column->addWidget(up);
    column->addWidget(down);
    // pressed (not clicked): a step comes with the press and with each repeat while held.
    connect(up, &QToolButton::pressed, this, &UpDownArrows::UpClick);
    connect(down, &QToolButton::pressed, this, &UpDownArrows::DownClick);
}

QToolButton* UpDownArrows::MakeArrow(Qt::ArrowType arrow, const QString& name) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The pair is as small as the box is low; the buttons shrink with it.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    button->setMinimumSize(0, 0);
    return button;
}
