#pragma once

#include "Tessarine/expressions/VXIteratorStride.h"
#include "Tessarine/expressions/VXIteratorWalk.h"
#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <utility>

namespace Tessarine {

// Posted with the iterator as object when its range, stride or the flag changes what a walk would
// produce.
inline const QString kVXIteratorHasChangedNotification = QStringLiteral("VXIteratorHasChangedNotification");

// A node whose value is stepped through a range, start to end, by a count or a step size; start,
// end and stride are themselves expressions. Each walk writes every step's value into the node,
// so the trees built on it recompute at each step. The node's value is the stored current value.
class VXIteratorValue : public VXExpression, public std::enable_shared_from_this<VXIteratorValue> {
public:
    using Range = std::pair<VXExpressionPointer, VXExpressionPointer>;

    VXIteratorValue(Range range, VXIteratorStride stride);
    ~VXIteratorValue() override;

    const Range& range() const { return m_range; }
    void setRange(Range range);
    const VXIteratorStride& stride() const { return m_stride; }
    void setStride(VXIteratorStride stride);

    // The number of steps after the start; none when (end - start) / size or the count is not
    // finite or beyond the integer range, which makes the walk empty.
    std::optional<qint64> steps() const;
    double stepSize() const;

    double value() override { return m_value; }
    void setValue(double value);
    bool skipFirst() const { return m_skipFirst; }
    void setSkipFirst(bool skipFirst);

    // A walk fixed now: later changes of range or stride do not affect it. The iterator must be
    // held by a shared pointer, which the walk shares (std::bad_weak_ptr otherwise).
    VXIteratorWalk makeIterator();

    // The current value; a tree holding the iterator prints it, not the range.
    QString stringDescription() const override;
    // "Iterator: " start " .. " end " (" stride ") value " value.
    QString description() const override;

private:
    double roundedCount() const;
    void observeInputs();
    void stopObservingInputs();
    void post(const QString& name);

    Range m_range;
    VXIteratorStride m_stride;
    double m_value = 0.0;
    bool m_skipFirst = false;
    QList<platform::foundation::ObserverToken> m_observations;
};

} // namespace Tessarine
