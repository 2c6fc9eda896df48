#pragma once

#include "platform/controls/Formatter.h"

namespace platform::controls {

// Shows a number in the user's locale and reads one back; an empty text is no number (a null
// value). While typing, a text is taken when it is on its way to a number: a lone sign, a
// trailing decimal point or exponent mark, digits with the locale's separators.
class NumberFormatter : public Formatter {
    Q_OBJECT
public:
    explicit NumberFormatter(QObject *parent = nullptr) : Formatter(parent) {}

    QString stringForObjectValue(const QVariant &value) const override;
    bool getObjectValue(QVariant &value, const QString &string, QString *errorDescription) const override;
    bool isPartialStringValid(const QString &partialString, QString *newEditingString,
                              QString *errorDescription) const override;
};

}  // namespace platform::controls
