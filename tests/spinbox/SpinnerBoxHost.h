#pragma once

#include "spinbox/SpinnerBox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

// A shown, active window that hosts one spin box and another edit to move the focus to, and
// a log of the events the box raises, in order.
class SpinnerBoxHost : public ::testing::Test {
protected:
    void SetUp() override {
        window.setLayout(new QHBoxLayout);
        window.layout()->addWidget(box);
        window.layout()->addWidget(other);
        for (auto [signal, name] : {std::pair{&SpinnerBox::Change, "Change"},
                                    {&SpinnerBox::Lost, "Lost"},
                                    {&SpinnerBox::UpClick, "UpClick"},
                                    {&SpinnerBox::UpScroll, "UpScroll"},
                                    {&SpinnerBox::DownCLick, "DownCLick"},
                                    {&SpinnerBox::DownScroll, "DownScroll"}})
            QObject::connect(box, signal, box, [this, name = QString::fromLatin1(name)] { events << name; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit* text() const { return box->findChild<QLineEdit*>(QStringLiteral("Text1")); }
    QWidget* arrows() const { return box->findChild<QWidget*>(QStringLiteral("UpDown1")); }
    QToolButton* upButton() const { return box->findChild<QToolButton*>(QStringLiteral("UpButton")); }
    QToolButton* downButton() const { return box->findChild<QToolButton*>(QStringLiteral("DownButton")); }

    // Types keys over the whole text, as a user who selected it all.
    void typeOver(const QString& keys) {
        box->setFocus();
        text()->selectAll();
        QTest::keyClicks(text(), keys);
    }
    void leave() { other->setFocus(); }

    QWidget window;
    SpinnerBox* box = new SpinnerBox;
    QLineEdit* other = new QLineEdit;
    QStringList events;
};
