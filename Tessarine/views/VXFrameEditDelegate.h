#pragma once

#include "Tessarine/views/VXFrameEditView.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace Tessarine {

// Snapping guides, frame corrections and a title for a frame edit view; values in page units.
class VXFrameEditDelegate {
public:
    virtual ~VXFrameEditDelegate() = default;
    virtual QRectF frameEditViewWillChangeFrame(VXFrameEditView& view, const QRectF& current, const QRectF& proposed) = 0;
    // The offset that, added to the values, puts one of them on a guide; none when no guide is near.
    virtual std::optional<double> frameEditViewSnapX(VXFrameEditView& view, const QList<double>& xs,
                                                     const VXFrameEditView::Operation& operation, double tolerance) = 0;
    virtual std::optional<double> frameEditViewSnapY(VXFrameEditView& view, const QList<double>& ys,
                                                     const VXFrameEditView::Operation& operation, double tolerance) = 0;
    virtual std::optional<QString> frameEditViewTitle(VXFrameEditView& view) = 0;
};

} // namespace Tessarine
