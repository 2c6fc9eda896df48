#include "application/editing/LMNumberFormatter.h"

#include "library/resources/LocalizedText.h"

#include <QLocale>

#include <cmath>
#include <mutex>

void LMNumberFormatter::registerClassOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { registerClass<LMNumberFormatter>(QStringLiteral("LMNumberFormatter")); });
}

QString LMNumberFormatter::decimalText(double number, int decimals)
{
    const QLocale locale;
    QString text = locale.toString(number, 'f', decimals);
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A small negative number rounds to zero, which has no sign.
    if (text == locale.negativeSign() + locale.zeroDigit())
        return locale.zeroDigit();
    return text;
}

QString LMNumberFormatter::stringForObjectValue(const QVariant &value) const
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        return {};
    return decimalText(number * m_multiplier, m_decimals);
}

bool LMNumberFormatter::getObjectValue(QVariant &value, const QString &string, QString *errorDescription) const
{
    // An emptied field holds no number: like text that is none, it is refused, and the field
    // gives way to the value it had rather than taking 0, the canvas's edge.
    bool ok = false;
    const QString text = string.trimmed();
    const double number = text.isEmpty() ? 0 : QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(number)) {
        if (errorDescription)
            *errorDescription = QVXExtension::localized(QStringLiteral("Invalid number"));
        return false;
    }
    value = number / m_multiplier;
    return true;
}
