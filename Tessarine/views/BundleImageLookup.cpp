#include "BundleImageLookup.h"

#include "platform/foundation/Bundle.h"

#include <QFileInfo>

namespace Tessarine {

QImage imageForResource(const platform::foundation::Bundle &bundle, const QString &name)
{
    if (name.isEmpty())
        return {};
    static const QStringList types{QStringLiteral("png"), QStringLiteral("tiff"), QStringLiteral("jpg"),
                                   QStringLiteral("gif")};
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (types.contains(suffix)) {
        if (const auto path = bundle.pathForResource(name))
            return QImage(*path);
        return {};
    }
    for (const QString &type : types) {
        if (const auto path = bundle.pathForResource(name, type))
            return QImage(*path);
    }
    return {};
}

}  // namespace Tessarine
