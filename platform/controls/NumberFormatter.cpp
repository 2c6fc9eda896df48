#include "platform/controls/NumberFormatter.h"

#include <QDoubleValidator>
#include <QLocale>

namespace platform::controls {

namespace {

QString invalidNumberText()
{
    return QStringLiteral("Invalid number");
}

}  // namespace

QString NumberFormatter::stringForObjectValue(const QVariant &value) const
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!value.isValid() || !isNumber)
        return {};
    return QLocale().toString(number, 'g', QLocale::FloatingPointShortest);
}

bool NumberFormatter::getObjectValue(QVariant &value, const QString &string, QString *errorDescription) const
{
    const QString text = string.trimmed();
    if (text.isEmpty()) {
        value = QVariant();
        return true;
    }
    bool ok = false;
    const double number = QLocale().toDouble(text, &ok);
    if (!ok) {
        if (errorDescription)
            *errorDescription = invalidNumberText();
        return false;
    }
    value = number;
    return true;
}

bool NumberFormatter::isPartialStringValid(const QString &partialString, QString *, QString *errorDescription) const
{
    QDoubleValidator validator;
    validator.setLocale(QLocale());
    validator.setNotation(QDoubleValidator::ScientificNotation);
    QString text = partialString.trimmed();
    int position = int(text.size());
    if (text.isEmpty() || validator.validate(text, position) != QValidator::Invalid)
        return true;
    if (errorDescription)
        *errorDescription = invalidNumberText();
    return false;
}

}  // namespace platform::controls
