#include "platform/controls/Formatter.h"

#include "platform/controls/NamedClassRegistry.h"

namespace platform::controls {

void Formatter::registerClass(const QString &className, Factory factory)
{
    NamedClassRegistry<Formatter>::add(className, std::move(factory));
}

Formatter *Formatter::create(const QString &className)
{
    return NamedClassRegistry<Formatter>::create(className);
}

Formatter::Formatter(QObject *parent)
    : QObject(parent)
{
}

QString Formatter::stringForObjectValue(const QVariant &value) const
{
    return value.toString();
}

bool Formatter::getObjectValue(QVariant &value, const QString &string, QString *) const
{
    value = string;
    return true;
}

bool Formatter::isPartialStringValid(const QString &, QString *, QString *) const
{
    return true;
}

}  // namespace platform::controls
