#include "Tessarine/views/VXRatioFormatterError.h"

namespace Tessarine {

VXRatioFormatterError::VXRatioFormatterError(Case errorCase)
    : m_case(errorCase)
    , m_what(localizedDescription().toUtf8())
{
}

QString VXRatioFormatterError::localizedDescription() const
{
    switch (m_case) {
    case Case::tooManySeparators:
        return QStringLiteral("To separate a ratio use one color between width and height, e.g 4:3");
    case Case::formatNotRecognized:
        break;
    }
    return QStringLiteral("Input should be either a number e.g. 1.23 or a colon separated ratio e.g. 4:3");
}

}  // namespace Tessarine
