/*
 * Reads named text shadow styles from a property list and turns them into shadows and text
 * colours. The catalogue keeps the raw maps and converts an entry at each request, through the
 * static shadowWithDescritption(), which also accepts a style from elsewhere. An unreadable file
 * produces an empty catalogue, so lookups in it give none.
 */
#include "library/resources/VXShadowCatalog.h"

#include "library/resources/VXColor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/imaging/QColorBridge.h"

using platform::foundation::Color;

namespace {

// A colour description: "#RRGGBB", numbers, an image's name; black when missing.
Color colorOrBlack(const QVariantMap &style, const QString &key)
{
    // A missing key yields an empty string, which VXColor reads as black.
    return VXColor::colorFromDescription(style.value(key).toString());
}

}  // namespace

VXShadowCatalog::VXShadowCatalog(const QVariantMap &styles)
    : m_styles(styles)
{
}

VXShadowCatalog VXShadowCatalog::initWithContentsOfFile(const QString &path)
{
    QString error;
    const std::optional<QVariant> read = platform::foundation::PropertyList::readFile(path, &error);
    // A file that reads well but holds something other than a dictionary at its top is treated as
    // unreadable.
    if (!read || read->typeId() != QMetaType::QVariantMap) {
        platform::foundation::Log::warning(QStringLiteral("could not read the shadow styles %1 %2").arg(path, error));
        return VXShadowCatalog({});
    }
    return VXShadowCatalog(read->toMap());
}

const VXShadowCatalog &VXShadowCatalog::sharedShadowCatalog()
{
    // Loaded at the first call and kept for the process. When the bundle has no such file, the
    // catalogue is empty and no warning is logged here.
    static const VXShadowCatalog shared = [] {
        const auto path = platform::foundation::Bundle::main().pathForResource(QStringLiteral("Shadows"),
                                                                               QStringLiteral("plist"));
        return path ? initWithContentsOfFile(*path) : VXShadowCatalog({});
    }();
    return shared;
}

std::optional<platform::appkit::TextShadow> VXShadowCatalog::shadowWithDescritption(const std::optional<QVariantMap> &style)
{
    if (!style)
        return std::nullopt;
    platform::appkit::TextShadow shadow;
    shadow.color = platform::imaging::toQColor(colorOrBlack(*style, QStringLiteral("color")));
    // Styles are written with y up; text is drawn with y down.
    shadow.offset = QSizeF(style->value(QStringLiteral("offset.x")).toDouble(),
                           -style->value(QStringLiteral("offset.y")).toDouble());
    // Missing numbers read as 0, so an empty style still gives a shadow: black, with no offset and
    // no blur.
    shadow.blurRadius = style->value(QStringLiteral("radius")).toDouble();
    return shadow;
}

std::optional<platform::appkit::TextShadow> VXShadowCatalog::shadowWithName(const QString &name) const
{
    // Tested separately because value() cannot tell an absent style from an empty one; only the
    // absent one gives none.
    if (!m_styles.contains(name))
        return std::nullopt;
    return shadowWithDescritption(m_styles.value(name).toMap());
}

std::optional<Color> VXShadowCatalog::textColorForShadowWithName(const QString &name) const
{
    if (!m_styles.contains(name))
        return std::nullopt;
    // A known style without a "textColor" gives black, not none.
    return colorOrBlack(m_styles.value(name).toMap(), QStringLiteral("textColor"));
}
