#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace platform::appkit {

// Turns a model's value into the value a control shows and, where it allows, back. Interface
// files name a transformer in a binding (the dynamic property "valueTransformer" beside
// "binding"), so transformers are kept in a registry by name. Registering a name again replaces
// the earlier transformer.
class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;

    virtual QVariant transformedValue(const QVariant &value) const = 0;
    virtual bool allowsReverseTransformation() const { return false; }
    // Only asked when reverse transformation is allowed; the value itself by default.
    virtual QVariant reverseTransformedValue(const QVariant &value) const { return value; }

    static void setValueTransformer(const QString &name, std::shared_ptr<ValueTransformer> transformer);
    // Null for an unknown name.
    static std::shared_ptr<ValueTransformer> valueTransformerForName(const QString &name);
};

}  // namespace platform::appkit
