/*
 * Turns a detector health byte into a bar, a value out of 10 and a label for special states.
 * showHealth passes the byte and the present view to NextHealthView, which touches no widget,
 * keeps the result in view_ and lets apply copy it to the controls. Each view starts from the one
 * before, so the display can depend on the order in which bytes arrive.
 */
#include "ir/standalone/HealthPanel.h"

#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

namespace ir {

HealthView NextHealthView(std::uint8_t health, const HealthView& shown, const HealthOptions& options) {
    HealthView next = shown;
    if (health <= 10) {
        next.barShown = true;
        // The byte counts down from the best state while the bar counts up: health 3 gives bar 7
        // and "7/10", health 10 gives an empty bar.
        next.bar = 10 - health;
        next.specialShown = false;
        next.valueShown = true;
        next.valueText = QString::number(10 - health) + QStringLiteral("/10");
        next.valueRed = options.redAtWorst && health == 10;
        return next;
    }
    if (options.hideValueAbove10)
        next.valueShown = false;
    // Values 12..254 skip this branch, so the bar or the special label stays as the previous byte
    // left it.
    if (health == 255 || health == 11) {
        next.barShown = false;
        next.specialShown = true;
        next.specialText = modulewindow::Text(health == 255 ? "frmHealth_006" : "frmHealth_007");
    }
    return next;
}

HealthPanel::HealthPanel(const HealthNames& names, const HealthOptions& options, QWidget* parent)
    : QGroupBox(parent), options_(options) {
    setObjectName(QString::fromLatin1(names.frame));
    setTitle(QStringLiteral("Detector Health"));
    bar_ = modulewindow::Named<QProgressBar>(names.bar, this);
    bar_->setRange(0, 10);
    bar_->setTextVisible(false);
    worst_ = modulewindow::Label(QString::fromLatin1(names.worst), QStringLiteral("Worst"), this);
    best_ = modulewindow::Label(QString::fromLatin1(names.best), QStringLiteral("Best"), this);
    special_ = modulewindow::Label(QString::fromLatin1(names.special), QString(), this);
    value_ = modulewindow::Label(QString::fromLatin1(names.value), QString(), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(worst_, 0, 0);
    grid->addWidget(bar_, 0, 1);
    grid->addWidget(best_, 0, 2);
    grid->addWidget(value_, 1, 1, Qt::AlignHCenter);
    grid->addWidget(special_, 2, 0, 1, 3, Qt::AlignHCenter);
    // Until the first byte arrives the bar stands at 0, and the value and special label are hidden
    // by the defaults of HealthView.
    view_.barShown = true;
    apply();
}

void HealthPanel::showHealth(std::uint8_t health) {
    view_ = NextHealthView(health, view_, options_);
    apply();
}

void HealthPanel::apply() {
    for (QWidget* w : std::initializer_list<QWidget*>{bar_, worst_, best_})
        w->setVisible(view_.barShown);
    bar_->setValue(view_.bar);
    value_->setVisible(view_.valueShown);
    value_->setText(view_.valueText);
    value_->setStyleSheet(view_.valueRed ? QStringLiteral("color: red") : QStringLiteral("color: black"));
    special_->setVisible(view_.specialShown);
    special_->setText(view_.specialText);
}

} // namespace ir
