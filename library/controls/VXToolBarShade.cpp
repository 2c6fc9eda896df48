/*
 * Reads how an image is to be cut from its file name and cuts it into pieces on demand. The
 * constructors take the blend mode and width from the settings and leave the rest to load. Asking
 * for any piece goes through mid(), which cuts all three together and marks them with m_cut;
 * setUseRetina clears that mark when the scale changes.
 */
#include "library/controls/VXToolBarShade.h"

#include "library/resources/ResourceFolders.h"
#include "library/resources/ResourceIdentifier.h"
#include "platform/foundation/Bundle.h"

#include <QFileInfo>

// An image that is not found becomes an empty path, which gives a shade whose pieces are all null.
VXToolBarShade::VXToolBarShade(const QString &name, const QVariantMap &settings)
    : VXToolBarShade(name, settings,
                     QVXExtension::pathForImageResourceWithPrefix(platform::foundation::Bundle::main(), name, QString(),
                                                                  std::nullopt)
                         .value_or(QString()))
{
}

VXToolBarShade::VXToolBarShade(const QString &name, const QVariantMap &settings, const QString &imagePath)
    : m_name(name)
{
    // Any other value, or none, leaves the ordinary source-over mode.
    if (settings.value(QStringLiteral("BlendMode")).toString() == QLatin1String("overlay"))
        m_blendMode = QPainter::CompositionMode_Overlay;
    m_fullWidth = settings.value(QStringLiteral("FullWidth")).toBool();
    load(imagePath);
}

void VXToolBarShade::load(const QString &imagePath)
{
    if (imagePath.isEmpty())
        return;
    const VXResourceInfo info = QVXExtension::resourceInfo(QFileInfo(imagePath).fileName());
    m_texture = info.type == QStringLiteral("BAR-T");
    const QStringList fields = info.options.value_or(QString()).split(QLatin1Char('-'));
    // A lone field sets only the repeat flag, and three fields give margin, flag, margin: "8-R-6"
    // means a left cap of 8 points, a tiled middle and a right cap of 6. Any other number of
    // fields keeps the defaults, a stretched middle without caps.
    if (info.options && fields.size() == 1) {
        m_repeat = fields[0] == QLatin1String("R");
    } else if (fields.size() == 3) {
        m_leftMargin = fields[0].toDouble();
        m_repeat = fields[1] == QLatin1String("R");
        m_rightMargin = fields[2].toDouble();
    }
    m_image = QImage(imagePath);
}

void VXToolBarShade::setUseRetina(bool useRetina)
{
    if (useRetina == m_useRetina)
        return;
    m_useRetina = useRetina;
    m_cut = false;
}

// A strip of the image (x and width in points) drawn to fill a new piece; the piece carries the
// scale as its pixel ratio so that it draws at the same size in points on every screen.
QImage VXToolBarShade::cut(double x, double width, double pieceWidth) const
{
    const double scale = m_useRetina ? 2 : 1;
    const double ratio = m_image.devicePixelRatio();
    const QSizeF points = QSizeF(m_image.size()) / ratio;
    // At least one pixel each way, so that a tiny strip still gives a usable image. A cap 12
    // points wide and 20 high becomes 24 by 40 pixels at scale 2.
    QImage piece(qMax(1, qRound(pieceWidth * scale)), qMax(1, qRound(points.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    piece.fill(Qt::transparent);
    QPainter painter(&piece);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rectangle counts in the image's pixels, hence the ratio: x = 12 in an image of
    // ratio 2 starts at pixel 24.
    painter.drawImage(QRectF(QPointF(), QSizeF(piece.size())), m_image,
                      QRectF(x * ratio, 0, width * ratio, m_image.height()));
    painter.end();
    // Set after painting, because the target rectangle above is in pixels and a painter on an
    // image with a ratio would scale it again.
    piece.setDevicePixelRatio(scale);
    return piece;
}

QImage VXToolBarShade::left() const
{
    if (!m_cut)
        mid();
    return m_cachedLeft;
}

QImage VXToolBarShade::right() const
{
    if (!m_cut)
        mid();
    return m_cachedRight;
}

QImage VXToolBarShade::mid() const
{
    if (m_cut)
        return m_cachedMid;
    // Marked before the null test, so that a shade without an image is not worked through again at
    // each call.
    m_cut = true;
    m_cachedLeft = m_cachedMid = m_cachedRight = QImage();
    if (m_image.isNull())
        return {};
    const double width = m_image.width() / m_image.devicePixelRatio();
    if (m_leftMargin > 0)
        m_cachedLeft = cut(0, m_leftMargin, m_leftMargin);
    if (m_rightMargin > 0)
        m_cachedRight = cut(width - m_rightMargin, m_rightMargin, m_rightMargin);
    // An image 100 points wide with caps of 12 leaves a middle of 76. Caps that use up the whole
    // width leave the middle null.
    const double midWidth = width - m_leftMargin - m_rightMargin;
    if (midWidth > 0)
        m_cachedMid = cut(m_leftMargin, midWidth, midWidth);
    return m_cachedMid;
}

QString VXToolBarShade::description() const
{
    const auto yesNo = [](bool flag) { return flag ? QStringLiteral("YES") : QStringLiteral("NO"); };
    return QStringLiteral("VXToolBarShade: %1 (Texture: %2, Repeat: %3, BlendMode: %4")
        .arg(m_name, yesNo(m_texture), yesNo(m_repeat),
             m_blendMode == QPainter::CompositionMode_Overlay ? QStringLiteral("kCGBlendModeOverlay")
                                                              : QStringLiteral("kCGBlendModeNormal"));
}
