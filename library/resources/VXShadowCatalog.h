#pragma once

#include "platform/appkit/TextShadow.h"
#include "platform/foundation/Color.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// Named text-shadow styles read from the main bundle's "Shadows.plist": each gives a shadow
// (colour, offset, blur radius) and the text colour that goes with it. Styles are dictionaries
// with "color" and "textColor" (colour descriptions, black when missing), "offset.x",
// "offset.y" (y up, 0 when missing) and "radius" (0 when missing). A name that is not in the
// catalogue gives neither shadow nor text colour, and so does every name when the file is missing.
class VXShadowCatalog {
public:
    explicit VXShadowCatalog(const QVariantMap &styles);
    // An unreadable file gives an empty catalogue.
    static VXShadowCatalog initWithContentsOfFile(const QString &path);
    static const VXShadowCatalog &sharedShadowCatalog();

    std::optional<platform::appkit::TextShadow> shadowWithName(const QString &name) const;
    std::optional<platform::foundation::Color> textColorForShadowWithName(const QString &name) const;
    static std::optional<platform::appkit::TextShadow> shadowWithDescritption(const std::optional<QVariantMap> &style);

    QStringList names() const { return m_styles.keys(); }

private:
    QVariantMap m_styles;
};
