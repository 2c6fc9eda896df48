#include "BundleImageLookup.h"

#include "platform/foundation/Bundle.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace Tessarine {

namespace {

QImage findAndRead(const platform::foundation::Bundle &bundle, const QString &name)
{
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

}  // namespace

QImage imageForResource(const platform::foundation::Bundle &bundle, const QString &name)
{
    if (name.isEmpty())
        return {};
    // A bundle's images are the program's own and do not change while it runs; the rows of a
    // long list ask for the same few by the thousand. Answers without an image are kept too.
    static QMutex mutex;
    static QHash<QString, QImage> known;
    const QString key = bundle.path() + QLatin1Char('\n') + name;
    {
        QMutexLocker locker(&mutex);
        if (const auto found = known.constFind(key); found != known.constEnd())
            return *found;
    }
    const QImage image = findAndRead(bundle, name);
    QMutexLocker locker(&mutex);
    known.insert(key, image);
    return image;
}

}  // namespace Tessarine
