#include "platform/appkit/ValueTransformer.h"

#include <QHash>
#include <QMutex>

namespace platform::appkit {

namespace {

struct Registry {
    QMutex mutex;
    QHash<QString, std::shared_ptr<ValueTransformer>> transformers;
};

Registry &registry()
{
    static Registry shared;
    return shared;
}

}  // namespace

void ValueTransformer::setValueTransformer(const QString &name, std::shared_ptr<ValueTransformer> transformer)
{
    QMutexLocker lock(&registry().mutex);
    if (transformer)
        registry().transformers.insert(name, std::move(transformer));
    else
        registry().transformers.remove(name);
}

std::shared_ptr<ValueTransformer> ValueTransformer::valueTransformerForName(const QString &name)
{
    QMutexLocker lock(&registry().mutex);
    return registry().transformers.value(name);
}

}  // namespace platform::appkit
