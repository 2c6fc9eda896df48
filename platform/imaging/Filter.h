#pragma once

#include "platform/imaging/Image.h"

#include <QColor>
#include <QStringList>
#include <QTransform>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace platform::imaging {

// Keys of an input's attribute dictionary.
namespace attribute {
inline const QString Default = QStringLiteral("default");
inline const QString Minimum = QStringLiteral("minimum");
inline const QString Maximum = QStringLiteral("maximum");
inline const QString SliderMinimum = QStringLiteral("sliderMinimum");
inline const QString SliderMaximum = QStringLiteral("sliderMaximum");
inline const QString Type = QStringLiteral("type");
inline const QString Choices = QStringLiteral("choices");   // list of allowed strings
// Values of Type.
inline const QString TypeDistance = QStringLiteral("distance");
inline const QString TypeScalar = QStringLiteral("scalar");
inline const QString TypeAngle = QStringLiteral("angle");
inline const QString TypeImage = QStringLiteral("image");
inline const QString TypeColour = QStringLiteral("colour");
inline const QString TypeTransform = QStringLiteral("transform");
inline const QString TypeRectangle = QStringLiteral("rectangle");
}  // namespace attribute

// An image filter: named inputs in, an image recipe out. Inputs are read and written by key as
// QVariants (numbers as double, colours as QColor, images as Image, transforms as QTransform,
// rectangles as QRectF, vectors as QVector2D/4D). Made by name through FilterRegistry;
// subclasses declare their inputs in order with attributes and compute outputImage().
class Filter {
public:
    explicit Filter(const QString &name);
    virtual ~Filter();

    // Same as FilterRegistry::make: the filter registered under the name, or null.
    static std::shared_ptr<Filter> make(const QString &name);

    QString name() const { return m_name; }
    // Input keys in declared order.
    virtual QStringList inputKeys() const;
    // Only "outputImage"; filters made of other filters answer what they export.
    virtual QStringList outputKeys() const;
    // Input key → its attribute dictionary (see namespace attribute).
    virtual QVariantMap attributes() const;
    QVariantMap attributesForKey(const QString &key) const;
    // Every input with a default takes it; a filter made of other filters may set theirs instead.
    virtual void setDefaults();

    // An input's value, or "outputImage"; an unknown key is logged and answers a null QVariant.
    virtual QVariant value(const QString &key) const;
    // An unknown key is logged and ignored.
    virtual void setValue(const QString &key, const QVariant &value);

    // The result; a null image when an input it needs is missing.
    virtual Image outputImage() const = 0;
    // A filter of the same name with the same input values.
    virtual std::shared_ptr<Filter> copy() const;

protected:
    void declareInput(const QString &key, const QVariantMap &attributes);
    bool hasInput(const QString &key) const;

    Image imageValue(const QString &key) const;
    double numberValue(const QString &key) const;
    QColor colourValue(const QString &key) const;
    QTransform transformValue(const QString &key) const;
    QRectF rectValue(const QString &key) const;

private:
    QString m_name;
    QStringList m_keys;
    QVariantMap m_attributes;
    QVariantMap m_values;
};

}  // namespace platform::imaging
