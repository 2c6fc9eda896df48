#include "platform/imaging/Filter.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/FilterRegistry.h"
#include "platform/imaging/QColorBridge.h"

#include <QRectF>
#include <QVector4D>

using platform::foundation::Log;

namespace platform::imaging {

namespace {
// Made at compile time, so that filters made while the program's statics are made see it.
constexpr QLatin1StringView outputImageKey("outputImage");
}

Filter::Filter(const QString &name) : m_name(name) {}

Filter::~Filter() = default;

std::shared_ptr<Filter> Filter::make(const QString &name)
{
    return FilterRegistry::make(name);
}

QStringList Filter::inputKeys() const
{
    return m_keys;
}

QStringList Filter::outputKeys() const
{
    return {outputImageKey};
}

QVariantMap Filter::attributes() const
{
    return m_attributes;
}

QVariantMap Filter::attributesForKey(const QString &key) const
{
    return attributes().value(key).toMap();
}

void Filter::setDefaults()
{
    const QVariantMap all = attributes();
    for (const QString &key : inputKeys()) {
        const QVariantMap inputAttributes = all.value(key).toMap();
        if (inputAttributes.contains(attribute::Default))
            setValue(key, inputAttributes.value(attribute::Default));
    }
}

QVariant Filter::value(const QString &key) const
{
    if (key == outputImageKey) {
        const Image output = outputImage();
        return output.isNull() ? QVariant() : QVariant::fromValue(output);
    }
    if (!hasInput(key)) {
        Log::warning(QStringLiteral("filter '%1' has no input '%2'").arg(m_name, key));
        return {};
    }
    return m_values.value(key);
}

void Filter::setValue(const QString &key, const QVariant &value)
{
    if (!hasInput(key)) {
        Log::warning(QStringLiteral("filter '%1' has no input '%2'; the value is ignored").arg(m_name, key));
        return;
    }
    if (value.isNull())
        m_values.remove(key);
    else
        m_values.insert(key, value);
}

std::shared_ptr<Filter> Filter::copy() const
{
    std::shared_ptr<Filter> copied = FilterRegistry::make(m_name);
    if (!copied)
        return nullptr;
    for (auto entry = m_values.cbegin(); entry != m_values.cend(); ++entry)
        copied->setValue(entry.key(), entry.value());
    return copied;
}

void Filter::declareInput(const QString &key, const QVariantMap &attributes)
{
    if (!m_keys.contains(key))
        m_keys.append(key);
    m_attributes.insert(key, attributes);
}

bool Filter::hasInput(const QString &key) const
{
    return m_keys.contains(key) || inputKeys().contains(key);
}

Image Filter::imageValue(const QString &key) const
{
    return m_values.value(key).value<Image>();
}

double Filter::numberValue(const QString &key) const
{
    const QVariant stored = m_values.value(key);
    if (stored.isValid())
        return stored.toDouble();
    return attributesForKey(key).value(attribute::Default).toDouble();
}


foundation::Color Filter::colourInput(const QString &key) const
{
    QVariant value = m_values.value(key);
    if (!value.isValid())
        value = attributesForKey(key).value(attribute::Default);
    if (value.metaType() == QMetaType::fromType<foundation::Color>())
        return value.value<foundation::Color>();
    return colorFromQColor(value.value<QColor>());
}

QColor Filter::colourValue(const QString &key) const
{
    return toQColor(colourInput(key));
}

QTransform Filter::transformValue(const QString &key) const
{
    return m_values.value(key).value<QTransform>();
}

QRectF Filter::rectValue(const QString &key) const
{
    const QVariant stored = m_values.value(key);
    if (stored.canConvert<QVector4D>() && stored.typeId() == QMetaType::QVector4D) {
        const QVector4D vector = stored.value<QVector4D>();
        return QRectF(vector.x(), vector.y(), vector.z(), vector.w());
    }
    return stored.toRectF();
}

}  // namespace platform::imaging
