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
    insertTextSettings(description);
    return description;
}

void LMTextholderModel::insertTextSettings(QVariantMap &map) const
{
    map.insert(keyText, m_text);
    map.insert(keyFont, m_fontName);
    map.insert(keyColor, VXColor::descriptionForNSColor(m_color));
    map.insert(keyAlign, qint64(m_alignment));
    map.insert(keyAutoAdjust, m_autoAdjust);
}

LMPictureSource LMTextholderModel::pictureSource() const
{
    LMPictureSource source = LMPlaceholderModel::pictureSource();
    QVariantMap text;
    insertTextSettings(text);
    source.insert(text);
    return source;
}

platform::imaging::Image LMTextholderModel::drawnPicture(QSizeF area) const
{
    const QImage bitmap = LMTextPicture(*this).bitmap(area);
    return bitmap.isNull() ? platform::imaging::Image() : platform::imaging::Image::fromBitmap(bitmap);
}
