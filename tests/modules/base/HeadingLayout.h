#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

// A heading of a window as the user reads it: the label or group box of that name, its English
// text, and the controls it heads.
struct HeadingRow {
    const char* heading;
    QString text;
    QStringList controls;
};

// A widget's rectangle in its window's coordinates.
inline QRect InWindow(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Checks each heading's text and that its controls lie under it: inside the group box of that
// title, or below a column heading whose left-to-right extent they share.
inline void ExpectHeadings(const QWidget& window, const std::vector<HeadingRow>& rows) {
    for (const HeadingRow& row : rows) {
        const QString name = QString::fromLatin1(row.heading);
        SCOPED_TRACE(name.toStdString());
        auto* heading = window.findChild<QWidget*>(name);
        ASSERT_TRUE(heading);
        EXPECT_TRUE(heading->isVisibleTo(&window));
        auto* group = qobject_cast<QGroupBox*>(heading);
        auto* label = qobject_cast<QLabel*>(heading);
        ASSERT_TRUE(group || label);
        EXPECT_EQ(group ? group->title() : label->text(), row.text);
        const QRect head = InWindow(heading);
        for (const QString& controlName : row.controls) {
            SCOPED_TRACE(controlName.toStdString());
            auto* control = window.findChild<QWidget*>(controlName);
            ASSERT_TRUE(control);
            EXPECT_TRUE(control->isVisibleTo(&window));
            const QRect c = InWindow(control);
            if (group) {
                EXPECT_TRUE(head.contains(c)) << "outside the group";
            } else {
                EXPECT_LE(head.bottom(), c.top()) << "not below the heading";
                EXPECT_TRUE(head.left() <= c.right() && c.left() <= head.right()) << "not under the heading";
            }
        }
    }
}

// The window fits the smallest screen the program is used on.
inline void ExpectFitsScreen(const QWidget& window) {
    EXPECT_LE(window.frameGeometry().width(), 1366);
    EXPECT_LE(window.frameGeometry().height(), 768);
}

// The names array_i for each index.
inline QStringList Elements(const char* array, std::initializer_list<int> indexes) {
    QStringList out;
    for (int i : indexes)
        out << QStringLiteral("%1_%2").arg(QString::fromLatin1(array)).arg(i);
    return out;
}
