#include "Tessarine/controls/VXColorRadioButton.h"

#include "Tessarine/foundation/ImageDrawing.h"

namespace Tessarine {

const VXColorMarkButton::Images &VXColorRadioButton::classImages()
{
    static const Images images{imageOrEmpty(QStringLiteral("ColorRadioBackground")), imageOrEmpty(QStringLiteral("ColorRadioOn")),
                               imageOrEmpty(QStringLiteral("ColorRadioOff")), imageOrEmpty(QStringLiteral("ColorRadioMixed"))};
    return images;
}

QString VXColorRadioButton::translated(const QString &text) const
{
    return VXControlFrame::translated<VXColorRadioButton>(text);
}

}  // namespace Tessarine
