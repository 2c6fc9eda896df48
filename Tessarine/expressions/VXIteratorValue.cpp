#include "Tessarine/expressions/VXIteratorValue.h"

#include "Tessarine/expressions/ExpressionNumberText.h"
#include "Tessarine/foundation/ScalarOperations.h"

#include <cmath>

namespace Tessarine {

using platform::foundation::NotificationCenter;

namespace {

std::optional<qint64> wholeNumber(double value)
{
    static const double limit = std::ldexp(1.0, 63);
    if (!std::isfinite(value) || value >= limit || value < -limit)
        return std::nullopt;
    return qint64(value);
}

} // namespace

VXIteratorValue::VXIteratorValue(Range range, VXIteratorStride stride)
    : m_range(std::move(range)), m_stride(std::move(stride))
{
    observeInputs();
}

VXIteratorValue::~VXIteratorValue()
{
    stopObservingInputs();
}

void VXIteratorValue::setRange(Range range)
{
    stopObservingInputs();
    m_range = std::move(range);
    observeInputs();
    post(kVXExpressionDidChangeNotification);
}

void VXIteratorValue::setStride(VXIteratorStride stride)
{
    stopObservingInputs();
    m_stride = std::move(stride);
    observeInputs();
    post(kVXExpressionDidChangeNotification);
}

double VXIteratorValue::roundedCount() const
{
    return std::round(m_stride.expression()->value());
}

std::optional<qint64> VXIteratorValue::steps() const
{
    if (m_stride.kind() == VXIteratorStride::Kind::steps)
        return wholeNumber(roundedCount());
    return wholeNumber(std::floor((m_range.second->value() - m_range.first->value()) / m_stride.expression()->value()));
}

double VXIteratorValue::stepSize() const
{
    if (m_stride.kind() == VXIteratorStride::Kind::stepSize)
        return m_stride.expression()->value();
    return (m_range.second->value() - m_range.first->value()) / roundedCount();
}

void VXIteratorValue::setValue(double value)
{
    m_value = value;
    post(kVXExpressionDidChangeNotification);
}

void VXIteratorValue::setSkipFirst(bool skipFirst)
{
    m_skipFirst = skipFirst;
    post(kVXIteratorHasChangedNotification);
}

VXIteratorWalk VXIteratorValue::makeIterator()
{
    return VXIteratorWalk(shared_from_this(), m_skipFirst ? 1 : 0, steps(), m_range.first->value(), stepSize());
}

QString VXIteratorValue::stringDescription() const
{
    return expressionLanguageText(m_value);
}

QString VXIteratorValue::description() const
{
    return QStringLiteral("Iterator: ") + m_range.first->description() + QStringLiteral(" .. ")
        + m_range.second->description() + QStringLiteral(" (") + m_stride.description() + QStringLiteral(") value ")
        + numberText(m_value);
}

void VXIteratorValue::observeInputs()
{
    for (const VXExpression* input : {m_range.first.get(), m_range.second.get(), m_stride.expression().get()}) {
        m_observations.append(NotificationCenter::defaultCenter().addObserver(
            kVXExpressionDidChangeNotification, expressionIdentity(input),
            [this](const platform::foundation::Notification&) { post(kVXIteratorHasChangedNotification); }));
    }
}

void VXIteratorValue::stopObservingInputs()
{
    for (const auto& observation : std::as_const(m_observations))
        NotificationCenter::defaultCenter().removeObserver(observation);
    m_observations.clear();
}

void VXIteratorValue::post(const QString& name)
{
    NotificationCenter::defaultCenter().post(name, expressionIdentity(this));
}

} // namespace Tessarine
