/*
 * Copies, probes and describes layers, and runs layer changes without implicit animation.
 * duplicate() makes its resets through withoutAnimation(), so they are not animated.
 * transparencyAt() finds the opacity by really rendering the layer, not by reading its properties.
 */
#include "library/views/LayerCopiesAndHitTests.h"

#include "platform/animation/LayerRenderer.h"
#include "platform/animation/Transaction.h"

#include <QImage>
#include <QPainter>

#include <typeinfo>

using platform::animation::Layer;
using platform::animation::LayerRenderer;
using platform::animation::Transaction;

namespace QVXExtension {

std::shared_ptr<Layer> duplicate(const Layer &layer)
{
    // The copy hook keeps the class (and with it an image layer's image); what is not copied
    // goes back to the initial values.
    std::shared_ptr<Layer> copy = layer.copyOfSameClass();
    // A default-constructed layer supplies the initial values, so the resets follow the Layer
    // class if its defaults change.
    const Layer initial;
    withoutAnimation([&] {
        copy->setShadowOpacity(initial.shadowOpacity());
        copy->setShadowPath(initial.shadowPath());
        copy->setBackgroundColor(initial.backgroundColor());
        copy->setMasksToBounds(initial.masksToBounds());
        copy->setMask(nullptr);
        copy->setHidden(initial.isHidden());
        copy->setContentsCenter(initial.contentsCenter());
        copy->setContentsScale(initial.contentsScale());
        copy->setName({});
    });
    return copy;
}

double transparencyAt(Layer &layer, const QPointF &point)
{
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is blended onto it.
    pixel.fill(Qt::transparent);
    {
        QPainter painter(&pixel);
        // Moves the wanted point onto the image's only pixel. The inner scope ends the painter
        // before that pixel is read; an alpha of 51 then gives 0.2.
        painter.translate(-point);
        LayerRenderer::render(layer, painter);
    }
    return qAlpha(pixel.pixel(0, 0)) / 255.0;
}

QString fullDescription(const Layer &layer)
{
    const QRectF frame = layer.frame();
    const QRectF contents = layer.contentsRect();
    const auto number = [](double value) { return QString::number(value, 'f', 6); };
    // The first arg() call fills the nine lowest markers and leaves %10 for the second.
    return QStringLiteral("<%1: %2>\n Frame: (%3, %4, %5, %6)\n Contents Rect: (%7, %8, %9, %10)")
        .arg(QString::fromLatin1(typeid(layer).name()), QStringLiteral("0x%1").arg(quintptr(&layer), 0, 16),
             number(frame.x()), number(frame.y()), number(frame.width()), number(frame.height()), number(contents.x()),
             number(contents.y()), number(contents.width()))
        .arg(number(contents.height()));
}

// The changes run before this returns, so callers may capture local variables by reference.
void withoutAnimation(const std::function<void()> &changes)
{
    platform::animation::Transaction::begin();
    platform::animation::Transaction::setDisableActions(true);
    changes();
    platform::animation::Transaction::commit();
}

}  // namespace QVXExtension
