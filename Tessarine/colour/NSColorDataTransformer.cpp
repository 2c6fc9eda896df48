#include "Tessarine/colour/NSColorDataTransformer.h"

#include "Tessarine/colour/NSColor+Additions.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QColor>
#include <QDebug>

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;
using platform::foundation::Log;
using platform::foundation::PropertyList;

namespace Tessarine {

namespace {

// The archived colour: one node of type "NSColor" with its four components, as a binary
// property list.
const QString archivedColorType = QStringLiteral("NSColor");
const QString componentsKey = QStringLiteral("components");

std::optional<QByteArray> archivedData(const QColor &color)
{
    if (!color.isValid())
        return std::nullopt;
    try {
        ArchiveEncoder encoder;
        encoder.setType(archivedColorType);
        // Any valid colour is archived by its RGB components, as the platform archives any colour.
        encoder.encodeNumbers(componentsKey, NSColorExtension::encode(color.toExtendedRgb()));
        return PropertyList::write(encoder.values(), PropertyList::Format::Binary);
    } catch (const ArchiveError &) {
        // Components that are not finite have no stored form.
        return std::nullopt;
    }
}

QColor unarchivedColor(const QByteArray &data)
{
    if (const std::optional<QVariant> root = PropertyList::read(data)) {
        try {
            const ArchiveDecoder decoder = ArchiveDecoder::fromValue(*root);
            const QList<double> components = decoder.decodeNumbers(componentsKey);
            if (decoder.type() == archivedColorType && components.size() == 4)
                return NSColorExtension::calibratedColor(components[0], components[1], components[2], components[3]);
        } catch (const ArchiveError &) {
        }
    }
    Log::warning(QStringLiteral("Cannot decode color!"));
    constexpr double lightGrayLevel = 2.0 / 3;
    return NSColorExtension::calibratedColor(lightGrayLevel, lightGrayLevel, lightGrayLevel, 1);
}

QString describe(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("nil");
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}

}  // namespace

QMetaType NSColorDataTransformer::transformedValueClass()
{
    return QMetaType::fromType<QColor>();
}

QVariant NSColorDataTransformer::transformedValue(const QVariant &value) const
{
    if (value.typeId() != QMetaType::QByteArray) {
        Log::warning(QStringLiteral("NSColorDataTransformer did not Data to convert, instead got ") + describe(value));
        return QVariant();
    }
    return QVariant::fromValue(unarchivedColor(value.toByteArray()));
}

QVariant NSColorDataTransformer::reverseTransformedValue(const QVariant &value) const
{
    const std::optional<QByteArray> data =
        value.typeId() == QMetaType::QColor ? archivedData(value.value<QColor>()) : std::nullopt;
    if (!data) {
        Log::warning(QStringLiteral("NSColorDataTransformer did not get NSColor to convert, instead got ")
                     + describe(value));
        return QVariant();
    }
    return *data;
}

}  // namespace Tessarine
