/*
 * Uses the text as its own lookup key; an empty text skips the table.
 */
#include "Tessarine/controls/VXTranslatedText.h"

#include "Tessarine/foundation/LocalizedText.h"

namespace Tessarine {

QString translatedFromMainBundle(const QString &text)
{
    if (text.isEmpty())
        return text;
    return localizedIfExists(text).value_or(text);
}

}  // namespace Tessarine
