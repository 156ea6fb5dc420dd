#include "spinbox/PropertyBag.h"

#include <utility>

PropertyBag::~PropertyBag() = default;

VariantMapPropertyBag::VariantMapPropertyBag(QVariantMap values) : m_values(std::move(values)) {}

QVariant VariantMapPropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    return m_values.value(name, defaultValue);
}

void VariantMapPropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                          const QVariant& defaultValue) {
    // Writing a default removes an older value, so that reading gives the default back.
    if (value.metaType() == defaultValue.metaType() && value == defaultValue)
        m_values.remove(name);
    else
        m_values.insert(name, value);
}
