#pragma once

#include "spinbox/spinbox_export.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Where a host keeps the persisted properties of its controls: named values with defaults.
// A value equal to its default is not stored, and a missing name reads as its default.
class TIMESPIN42_EXPORT PropertyBag {
public:
    virtual ~PropertyBag();
    virtual QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const = 0;
    virtual void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) = 0;
};

// A property bag held in a QVariantMap, for hosts that keep their settings as variants.
class TIMESPIN42_EXPORT VariantMapPropertyBag final : public PropertyBag {
public:
    VariantMapPropertyBag() = default;
    explicit VariantMapPropertyBag(QVariantMap values);

    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const override;
    // Values compare equal to their default only when they have the same type, so that the
    // text "0" is never mistaken for the number 0.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) override;

    const QVariantMap& values() const { return m_values; }

private:
    QVariantMap m_values;
};
