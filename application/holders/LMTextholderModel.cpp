#include "application/holders/LMTextholderModel.h"

#include "application/holders/LMTextPicture.h"

#include "library/resources/VXColor.h"
#include "platform/imaging/Context.h"

#include <cmath>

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

std::optional<std::vector<int>> LMTextholderModel::lineLengths() const
{
    if (!m_linesLaidOut || m_linesText != m_text || m_linesFontName != m_fontName)
        return std::nullopt;
    return m_lineLengths;
}

void LMTextholderModel::setLineLengths(std::vector<int> lengths)
{
    m_lineLengths = std::move(lengths);
    m_linesText = m_text;
    m_linesFontName = m_fontName;
    m_linesLaidOut = true;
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
    // A text larger than a bitmap may be is drawn at the largest size that leaves room for its
    // wrapped lines to grow four times as tall, and enlarged.
    const double largestPixels = double(platform::imaging::Context::largestBitmapBytes) / 4 / 4;
    const double pixels = area.width() * area.height();
    const double scale = pixels > largestPixels ? std::sqrt(largestPixels / pixels) : 1.0;
    const QImage bitmap = LMTextPicture(*this).bitmap(area * scale);
    if (bitmap.isNull())
        return {};
    const platform::imaging::Image picture = platform::imaging::Image::fromBitmap(bitmap);
    return scale < 1.0 ? picture.transformed(QTransform::fromScale(1 / scale, 1 / scale)) : picture;
}
