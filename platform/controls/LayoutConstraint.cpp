#include "platform/controls/LayoutConstraint.h"

#include "platform/foundation/Log.h"

#include <QEvent>
#include <QRegularExpression>

namespace platform::controls {

namespace {

bool isSize(LayoutConstraint::Attribute attribute)
{
    return attribute == LayoutConstraint::Attribute::Width || attribute == LayoutConstraint::Attribute::Height;
}

double lengthOf(const QWidget *widget, LayoutConstraint::Attribute attribute)
{
    return attribute == LayoutConstraint::Attribute::Width ? widget->width() : widget->height();
}

}  // namespace

LayoutConstraint::LayoutConstraint(QWidget *item, Attribute attribute, Relation relation, QWidget *secondItem,
                                   Attribute secondAttribute, double multiplier, double constant)
    : QObject(item)
    , m_item(item)
    , m_attribute(attribute)
    , m_relation(relation)
    , m_secondItem(secondItem)
    , m_secondAttribute(secondAttribute)
    , m_multiplier(multiplier)
    , m_constant(constant)
{
}

LayoutConstraint *LayoutConstraint::create(QWidget *item, Attribute attribute, Relation relation,
                                           QWidget *secondItem, Attribute secondAttribute, double multiplier,
                                           double constant)
{
    const bool constantSize = isSize(attribute) && !secondItem;
    const bool proportional = isSize(attribute) && secondItem && isSize(secondAttribute);
    const bool pinned = !isSize(attribute) && attribute != Attribute::NotAnAttribute && secondItem
        && item && secondItem == item->parentWidget() && secondAttribute == attribute && multiplier == 1
        && relation == Relation::Equal;
    if (!item || !(constantSize || proportional || pinned)) {
        foundation::Log::warning(QStringLiteral("a layout constraint of a form views do not use was ignored"));
        return nullptr;
    }
    return new LayoutConstraint(item, attribute, relation, secondItem, secondAttribute, multiplier, constant);
}

QList<LayoutConstraint *> LayoutConstraint::constraintsWithVisualFormat(const QString &format,
                                                                       const QHash<QString, QWidget *> &views)
{
    static const QRegularExpression pattern(QStringLiteral("^(H:|V:)?\\|\\[(\\w+)\\]\\|$"));
    const QRegularExpressionMatch match = pattern.match(format);
    QWidget *view = match.hasMatch() ? views.value(match.captured(2)) : nullptr;
    if (!view || !view->parentWidget()) {
        foundation::Log::warning(QStringLiteral("cannot make constraints of the format %1").arg(format));
        return {};
    }
    const bool vertical = match.captured(1) == QLatin1String("V:");
    const Attribute start = vertical ? Attribute::Top : Attribute::Leading;
    const Attribute end = vertical ? Attribute::Bottom : Attribute::Trailing;
    return {create(view, start, Relation::Equal, view->parentWidget(), start, 1, 0),
            create(view, end, Relation::Equal, view->parentWidget(), end, 1, 0)};
}

void LayoutConstraint::activate(const QList<LayoutConstraint *> &constraints)
{
    for (LayoutConstraint *constraint : constraints) {
        if (constraint)
            constraint->setActive(true);
    }
}

void LayoutConstraint::deactivate(const QList<LayoutConstraint *> &constraints)
{
    for (LayoutConstraint *constraint : constraints) {
        if (constraint)
            constraint->setActive(false);
    }
}

QList<LayoutConstraint *> LayoutConstraint::constraints(const QWidget *view)
{
    return view ? view->findChildren<LayoutConstraint *>(QString(), Qt::FindDirectChildrenOnly)
                : QList<LayoutConstraint *>();
}

bool LayoutConstraint::isDimension() const
{
    return isSize(m_attribute);
}

void LayoutConstraint::setConstant(double constant)
{
    m_constant = constant;
    if (m_active) {
        restoreBounds();
        apply();
    }
}

void LayoutConstraint::setPriority(double priority)
{
    m_priority = qBound(1.0, priority, required);
    if (m_active) {
        restoreBounds();
        apply();
    }
}

void LayoutConstraint::setActive(bool active)
{
    if (active == m_active || !m_item)
        return;
    m_active = active;
    // What follows what: the other dimension, or the superview's size.
    QWidget *watched = m_secondItem;
    if (active) {
        m_savedMinimum = m_item->minimumSize();
        m_savedMaximum = m_item->maximumSize();
        if (watched)
            watched->installEventFilter(this);
        apply();
    } else {
        if (watched)
            watched->removeEventFilter(this);
        restoreBounds();
        // The view's other rules hold on.
        for (LayoutConstraint *other : constraints(m_item)) {
            if (other != this && other->m_active)
                other->apply();
        }
    }
}

void LayoutConstraint::restoreBounds()
{
    if (!m_item || !isDimension())
        return;
    // Only this constraint's own dimension: a width and a height rule on one view each saved
    // the bounds of both, and restoring the whole size would undo the other rule.
    if (m_attribute == Attribute::Width) {
        m_item->setMinimumWidth(m_savedMinimum.width());
        m_item->setMaximumWidth(m_savedMaximum.width());
    } else {
        m_item->setMinimumHeight(m_savedMinimum.height());
        m_item->setMaximumHeight(m_savedMaximum.height());
    }
}

void LayoutConstraint::apply()
{
    if (!m_item || !m_active)
        return;
    if (!isDimension()) {
        applyEdge();
        return;
    }
    const double length = m_secondItem ? m_multiplier * lengthOf(m_secondItem, m_secondAttribute) + m_constant
                                       : m_constant;
    applySize(length);
}

void LayoutConstraint::applySize(double length)
{
    const int pixels = std::max(0, qRound(length));
    const bool width = m_attribute == Attribute::Width;
    if (m_priority < required) {
        // A preference: the view takes it within the bounds the required rules set.
        if (m_relation == Relation::Equal
            || (m_relation == Relation::GreaterThanOrEqual && lengthOf(m_item, m_attribute) < pixels)
            || (m_relation == Relation::LessThanOrEqual && lengthOf(m_item, m_attribute) > pixels))
            width ? m_item->resize(pixels, m_item->height()) : m_item->resize(m_item->width(), pixels);
        return;
    }
    switch (m_relation) {
    case Relation::Equal:
        width ? m_item->setFixedWidth(pixels) : m_item->setFixedHeight(pixels);
        break;
    case Relation::GreaterThanOrEqual:
        width ? m_item->setMinimumWidth(pixels) : m_item->setMinimumHeight(pixels);
        break;
    case Relation::LessThanOrEqual:
        width ? m_item->setMaximumWidth(pixels) : m_item->setMaximumHeight(pixels);
        break;
    }
}

void LayoutConstraint::applyEdge()
{
    QWidget *superview = m_secondItem;
    if (!superview || m_item->parentWidget() != superview)
        return;
    QRect frame = m_item->geometry();
    const int inset = qRound(m_constant);
    switch (m_attribute) {
    case Attribute::Left:
    case Attribute::Leading:
        frame.setLeft(inset);
        break;
    case Attribute::Right:
    case Attribute::Trailing:
        frame.setRight(superview->width() - inset - 1);
        break;
    case Attribute::Top:
        frame.setTop(inset);
        break;
    case Attribute::Bottom:
        frame.setBottom(superview->height() - inset - 1);
        break;
    default:
        break;
    }
    m_item->setGeometry(frame);
}

bool LayoutConstraint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_secondItem && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

}  // namespace platform::controls
