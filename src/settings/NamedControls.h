#pragma once

#include <QString>

#include <array>

class QWidget;

// Controls made with their object names, so that tests and openers find them by name. Members
// of a control array are named "Name_i".
namespace modSettings {

template <typename Widget> Widget* make(const QString& name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}
template <typename Widget> Widget* make(const char* name, QWidget* parent) {
    return make<Widget>(QString::fromLatin1(name), parent);
}
inline QString arrayName(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}
template <typename Widget, std::size_t N>
void makeArray(std::array<Widget*, N>& array, const char* name, QWidget* parent) {
    for (std::size_t i = 0; i < N; ++i)
        array[i] = make<Widget>(arrayName(name, int(i)), parent);
}

} // namespace modSettings
