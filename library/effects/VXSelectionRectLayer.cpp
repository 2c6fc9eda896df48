#include "library/effects/VXSelectionRectLayer.h"

#include "library/compositing/ProjectionFunctions.h"
#include "platform/animation/ShadowDrawing.h"
#include "platform/animation/TextLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/foundation/Timer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

using platform::animation::TextLayer;
using platform::animation::Transaction;

namespace {

const QColor black = QColor::fromRgbF(0, 0, 0, 1);
const QColor white = QColor::fromRgbF(1, 1, 1, 1);
const QColor yellow = QColor::fromRgbF(1, 1, 0, 1);

constexpr double dashStep = 0.05;
constexpr double dashPeriod = 20;

void strokeRect(QPainter &painter, const QRectF &rect, const QColor &colour, double width)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(rect);
}

}  // namespace

VXSelectionRectLayer::VXSelectionRectLayer()
{
    setDelegate(this);
    setNeedsDisplay();
    setMasksToBounds(true);
}

VXSelectionRectLayer::~VXSelectionRectLayer()
{
    if (m_animateTimer)
        m_animateTimer->invalidate();
}

void VXSelectionRectLayer::setBounds(const QRectF &bounds)
{
    Layer::setBounds(bounds);
    setNeedsDisplay();
}

void VXSelectionRectLayer::removeFromSuperlayer()
{
    Layer::removeFromSuperlayer();
    setAnimate(false);
}

std::shared_ptr<platform::animation::Animation> VXSelectionRectLayer::actionForKey(const QString &)
{
    return nullptr;
}

void VXSelectionRectLayer::setAnimate(bool animate)
{
    if (animate == this->animate())
        return;
    if (animate) {
        m_animateTimer = platform::foundation::Timer::schedule(dashStep, true, [this](platform::foundation::Timer &) {
            updateAnimation();
        });
    } else {
        m_animateTimer->invalidate();
        m_animateTimer.reset();
    }
}

void VXSelectionRectLayer::updateAnimation()
{
    m_linePhase += 1;
    if (m_linePhase > dashPeriod)
        m_linePhase -= dashPeriod;
    setNeedsDisplay();
}

void VXSelectionRectLayer::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    setNeedsDisplay();
}

QString VXSelectionRectLayer::subTitle() const
{
    return m_textLayer ? m_textLayer->string() : QString();
}

void VXSelectionRectLayer::setSubTitle(const QString &subTitle)
{
    if (subTitle.isNull()) {
        if (m_textLayer)
            m_textLayer->removeFromSuperlayer();
        m_textLayer.reset();
        return;
    }
    if (!m_textLayer) {
        m_textLayer = std::make_shared<TextLayer>();
        // Fontconfig answers its substitute where the family is not installed.
        m_textLayer->setFont(QFont(QStringLiteral("Arial Black")));
        m_textLayer->setForegroundColor(white);
        m_textLayer->setShadowColor(black);
        m_textLayer->setShadowOffset(QSizeF(0, 0));
        m_textLayer->setShadowOpacity(0.6);
        m_textLayer->setShadowRadius(5);
        m_textLayer->setAlignmentMode(TextLayer::Alignment::Center);
        addSublayer(m_textLayer);
    }
    Transaction::begin();
    Transaction::setDisableActions(true);
    m_textLayer->setString(subTitle);
    Transaction::commit();
}

void VXSelectionRectLayer::drawLayer(platform::animation::Layer &, QPainter &painter)
{
    const QRectF bounds = this->bounds();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    switch (m_selectionStyle) {
    case SelectionStyle::DashedBand: {
        const QRectF band = VXCGRectOutset(bounds, -5);
        strokeRect(painter, band, black, 10);
        // Qt counts dash lengths and offset in line widths.
        const double width = 8;
        QPen dashes(yellow, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        dashes.setDashPattern({10 / width, 10 / width});
        dashes.setDashOffset(m_linePhase / width);
        painter.setPen(dashes);
        painter.drawRect(band);
        break;
    }
    case SelectionStyle::TripleLine: {
        const QRectF line = VXCGRectOutset(bounds, -2.5);
        strokeRect(painter, line, black, 5);
        strokeRect(painter, line, white, 3);
        strokeRect(painter, line, black, 1);
        break;
    }
    case SelectionStyle::GlowingLine: {
        const QRectF line = VXCGRectOutset(bounds, -5);
        QPainterPath frame;
        frame.addRect(line);
        frame.addEllipse(VXCenteredSquareInCGRect(VXCGRectOutset(line, -10)));
        // A glow of blur 3: about a Gaussian of half that deviation.
        platform::animation::shadow::drawWithShadow(painter, bounds, QColor::fromRgbF(5 / 255.0, 140 / 255.0, 1, 1),
            1.5, QPointF(), [&frame](QPainter &target) {
                target.setBrush(Qt::NoBrush);
                target.setPen(QPen(white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                target.drawPath(frame);
            });
        break;
    }
    case SelectionStyle::ThinLine:
    default: {
        const QRectF line = VXCGRectOutset(bounds, -1.5);
        strokeRect(painter, line, black, 3);
        strokeRect(painter, line, white, 1);
        break;
    }
    }
    painter.restore();
}
