#include "application/holders/LMTextholderModel.h"

#include "application/holders/LMTextPicture.h"

#include "library/resources/VXColor.h"

QVariantMap LMTextholderModel::describe(QVariantMap *resources, bool suppressImages) const
{
    // Only the text's own picture stays out: a photo of another holder may have the same name
    // (a default text holder outside the list is named apart from the holders in it).
    QVariantMap own;
    const QString references = QStringLiteral("Resources");
    if (resources && resources->contains(references))
        own.insert(references, resources->value(references));
    QVariantMap description = LMPlaceholderModel::describe(resources ? &own : nullptr, suppressImages);
    if (resources) {
        own.remove(imageName());
        resources->insert(own);
    }
    description.insert(keyText, m_text);
    description.insert(keyFont, m_fontName);
    description.insert(keyColor, VXColor::descriptionForNSColor(m_color));
    description.insert(keyAlign, qint64(m_alignment));
    description.insert(keyAutoAdjust, m_autoAdjust);
    return description;
}

platform::imaging::Image LMTextholderModel::drawnPicture(QSizeF area) const
{
    const QImage bitmap = LMTextPicture(*this).bitmap(area);
    return bitmap.isNull() ? platform::imaging::Image() : platform::imaging::Image::fromBitmap(bitmap);
}
