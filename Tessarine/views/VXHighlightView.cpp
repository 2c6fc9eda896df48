#include "VXHighlightView.h"

#include "platform/animation/BasicAnimation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/animation/TimingFunction.h"
#include "platform/animation/Transaction.h"
#include "platform/foundation/Timer.h"

#include <QPointer>
#include <QResizeEvent>

#include <cmath>

namespace Tessarine {

using platform::animation::Transaction;

namespace {
constexpr double closingDuration = 0.6;
constexpr double stayingDuration = 1.5;
constexpr double fadingDuration = 0.3;
}  // namespace

VXHighlightView::VXHighlightView(QWidget *parent)
    : View(parent), m_shapeLayer(std::make_shared<platform::animation::ShapeLayer>())
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_shapeLayer->setFillRule(platform::animation::ShapeLayer::FillRule::EvenOdd);
    m_shapeLayer->setFrame(bounds());
    layer().addSublayer(m_shapeLayer);
}

VXHighlightView::~VXHighlightView()
{
    // Completions of running steps must not reach a view being taken apart: a new identifier
    // turns them away, and ending the animations here runs them while the view is still whole.
    ++m_currentId;
    m_shapeLayer->removeAllAnimations();
    m_shapeLayer->removeFromSuperlayer();
}

void VXHighlightView::highlight(const QRectF &rect)
{
    ++m_currentId;
    m_showRect = rect;
    setPhase(Phase::hidden, m_currentId);
}

QPainterPath VXHighlightView::coverPath(const QRectF &rect) const
{
    QPainterPath path;
    path.addRect(bounds());
    const double radius = std::hypot(rect.width() / 2, rect.height() / 2);
    path.addEllipse(rect.center(), radius, radius);
    return path;
}

QWidget *VXHighlightView::hitTest(const QPointF &point)
{
    QWidget *hit = View::hitTest(point);
    return hit == this ? nullptr : hit;
}

void VXHighlightView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    Transaction::begin();
    Transaction::setDisableActions(true);
    m_shapeLayer->setFrame(bounds());
    Transaction::commit();
}

void VXHighlightView::stayingDone(const QVariant &userInfo)
{
    if (userInfo.typeId() != QMetaType::LongLong && userInfo.typeId() != QMetaType::Int)
        return;
    setPhase(Phase::fadingOut, userInfo.toLongLong());
}

void VXHighlightView::animatePath(const QRectF &target, double duration,
                                  const platform::animation::TimingFunction &timing, const QColor &fill,
                                  std::function<void()> completion)
{
    const QPainterPath to = coverPath(target);
    Transaction::begin();
    Transaction::setAnimationDuration(duration);
    Transaction::setCompletionBlock(std::move(completion));
    auto animation = std::make_shared<platform::animation::BasicAnimation>(QStringLiteral("path"));
    animation->setFromValue(m_shapeLayer->presentationValue(QStringLiteral("path")));
    animation->setToValue(QVariant::fromValue(to));
    animation->setDuration(duration);
    animation->setTimingFunction(timing);
    animation->setRemovedOnCompletion(true);
    m_shapeLayer->addAnimation(animation, QStringLiteral("path"));
    m_shapeLayer->setPath(to);
    m_shapeLayer->setFillColor(fill);
    Transaction::commit();
}

void VXHighlightView::setPhase(Phase phase, qint64 identifier)
{
    if (identifier != m_currentId)
        return;
    m_phase = phase;
    const QPointer<VXHighlightView> self(this);
    switch (phase) {
    case Phase::none:
        m_shapeLayer->setPath(QPainterPath());
        m_showRect = QRectF();
        break;
    case Phase::hidden:
        Transaction::begin();
        Transaction::setDisableActions(true);
        Transaction::setCompletionBlock([self, identifier] {
            if (self)
                self->setPhase(Phase::closingIn, identifier);
        });
        m_shapeLayer->setPath(coverPath(bounds()));
        m_shapeLayer->setFillColor(Qt::transparent);
        Transaction::commit();
        break;
    case Phase::closingIn:
        animatePath(m_showRect, closingDuration, platform::animation::TimingFunction::easeOut(),
                    QColor::fromRgbF(0, 0, 0, 0.7), [self, identifier] {
                        if (self && self->m_currentId == identifier)
                            self->setPhase(Phase::staying, identifier);
                    });
        break;
    case Phase::staying:
        platform::foundation::Timer::schedule(
            stayingDuration, false,
            [self, identifier](platform::foundation::Timer &) {
                if (self)
                    self->stayingDone(QVariant::fromValue(identifier));
            },
            this);
        break;
    case Phase::fadingOut:
        animatePath(bounds(), fadingDuration, platform::animation::TimingFunction::linear(), Qt::transparent,
                    [self, identifier] {
                        if (self && self->m_currentId == identifier) {
                            self->m_phase = Phase::none;
                            self->m_shapeLayer->setPath(QPainterPath());
                            self->m_showRect = QRectF();
                        }
                    });
        break;
    }
}

}  // namespace Tessarine
