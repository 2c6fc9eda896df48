#include "platform/controls/VisualEffectView.h"

#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/Image.h"

#include <QPainter>
#include <QTimer>

namespace platform::controls {

VisualEffectView::VisualEffectView(QWidget *parent)
    : View(parent)
{
}

void VisualEffectView::setMaterial(Material material)
{
    m_material = material;
    setNeedsDisplay();
}

void VisualEffectView::setMaterialValue(int value)
{
    setMaterial(value == 1 ? Material::Light : value == 2 ? Material::Dark : Material::AppearanceBased);
}

void VisualEffectView::setLook(ViewLook look)
{
    m_look = look;
    setNeedsDisplay();
}

void VisualEffectView::setBlurRadius(double radius)
{
    m_blurRadius = std::max(0.0, radius);
    scheduleUpdate();
}

bool VisualEffectView::isDark() const
{
    switch (m_material) {
    case Material::Light: return false;
    case Material::Dark: return true;
    case Material::AppearanceBased: break;
    }
    if (m_look != ViewLook::Inherited)
        return m_look == ViewLook::Dark;
    return palette().color(QPalette::Window).lightness() < 128;
}

// What the window shows under the view: at every level from the window down, the ancestor's
// own drawing and then its children that lie below the branch leading to this view.
QImage VisualEffectView::captureBehind() const
{
    QWidget *top = window();
    if (size().isEmpty() || top == this)
        return {};
    const QRect area(mapTo(top, QPoint()), size());
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QList<const QWidget *> chain;
    for (const QWidget *widget = this; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        chain.prepend(widget);
    for (int level = 0; level + 1 < chain.size(); ++level) {
        auto *ancestor = const_cast<QWidget *>(chain[level]);
        const QPoint ancestorInWindow = ancestor->mapTo(top, QPoint());
        const QRect areaInAncestor = area.translated(-ancestorInWindow);
        // A source region's top-left corner lands on the target offset.
        const QRect own = areaInAncestor.intersected(ancestor->rect());
        if (!own.isEmpty())
            ancestor->render(&painter, own.topLeft() - areaInAncestor.topLeft(), QRegion(own),
                             QWidget::DrawWindowBackground);
        for (QObject *object : ancestor->children()) {
            if (object == chain[level + 1])
                break;
            auto *child = qobject_cast<QWidget *>(object);
            if (!child || child->isHidden() || child->isWindow() || !child->geometry().intersects(areaInAncestor))
                continue;
            const QRect inChild = areaInAncestor.translated(-child->pos()).intersected(child->rect());
            child->render(&painter, inChild.topLeft() + child->pos() - areaInAncestor.topLeft(), QRegion(inChild));
        }
    }
    return image;
}

void VisualEffectView::updateBackdrop()
{
    m_updateQueued = false;
    const QImage behind = captureBehind();
    m_backdrop = behind;
    if (!behind.isNull() && m_blurRadius > 0) {
        auto blur = imaging::Filter::make(QStringLiteral("CIGaussianBlur"));
        if (blur) {
            const imaging::Image source = imaging::Image::fromBitmap(behind);
            // Clamped so that the edges do not fade into the transparent surroundings.
            blur->setValue(QStringLiteral("inputImage"), QVariant::fromValue(source.clampedToExtent()));
            blur->setValue(QStringLiteral("inputRadius"), m_blurRadius);
            const QVariant output = blur->value(QStringLiteral("outputImage"));
            const QImage blurred = imaging::Context().render(output.value<imaging::Image>(), source.extent());
            if (!blurred.isNull())
                m_backdrop = blurred.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    }
    setNeedsDisplay();
}

void VisualEffectView::drawRect(QPainter &painter, const QRectF &)
{
    if (!m_backdrop.isNull())
        painter.drawImage(bounds(), m_backdrop);
    const QColor tint = isDark() ? QColor(28, 28, 30, 190) : QColor(246, 246, 246, 190);
    painter.fillRect(bounds(), tint);
}

void VisualEffectView::scheduleUpdate()
{
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QTimer::singleShot(0, this, &VisualEffectView::updateBackdrop);
}

void VisualEffectView::showEvent(QShowEvent *event)
{
    View::showEvent(event);
    scheduleUpdate();
}

void VisualEffectView::moveEvent(QMoveEvent *event)
{
    View::moveEvent(event);
    scheduleUpdate();
}

void VisualEffectView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    scheduleUpdate();
}

}  // namespace platform::controls
