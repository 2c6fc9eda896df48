#include "platform/controls/FormatterValidator.h"

#include "platform/controls/Formatter.h"

#include <algorithm>

namespace platform::controls {

FormatterValidator::FormatterValidator(const Formatter *formatter, QObject *parent)
    : QValidator(parent)
    , m_formatter(formatter)
{
}

QValidator::State FormatterValidator::validate(QString &input, int &position) const
{
    if (!m_formatter)
        return Acceptable;
    QString mended;
    if (!m_formatter->isPartialStringValid(input, &mended, nullptr))
        return Invalid;
    if (!mended.isNull() && mended != input) {
        input = mended;
        position = std::min<int>(position, int(input.size()));
    }
    return Acceptable;
}

}  // namespace platform::controls
