#pragma once

#include "Tessarine/colour/VXGradient.h"
#include "Tessarine/vector/VXLineStyle.h"

#include <QMap>
#include <QString>

#include <memory>

namespace Tessarine {

class VXVectorClip;

// How the inside of a self-crossing outline is decided, stored as these raw numbers.
enum class PathFillRule : int { winding = 0, evenOdd = 1 };

// What the nodes of one vector document share and refer to by id (gradients and clip nodes),
// and the document-wide settings: fill and clip rules (stored only) and the cap and join of
// lines that name none.
class VXVectorDefinitions {
public:
    // One shared instance with the defaults, for readers that have no document.
    static const VXVectorDefinitions &empty();

    const QMap<QString, VXGradient> &gradients() const { return m_gradients; }
    void setGradients(const QMap<QString, VXGradient> &gradients) { m_gradients = gradients; }
    PathFillRule fillRule() const { return m_fillRule; }
    void setFillRule(PathFillRule rule) { m_fillRule = rule; }
    PathFillRule clipRule() const { return m_clipRule; }
    void setClipRule(PathFillRule rule) { m_clipRule = rule; }
    LineCap lineCap() const { return m_lineCap; }
    void setLineCap(LineCap cap) { m_lineCap = cap; }
    LineJoin lineJoin() const { return m_lineJoin; }
    void setLineJoin(LineJoin join) { m_lineJoin = join; }
    const QMap<QString, std::shared_ptr<VXVectorClip>> &clipPathById() const { return m_clipPathById; }
    void setClipPath(const QString &id, const std::shared_ptr<VXVectorClip> &clip) { m_clipPathById.insert(id, clip); }

private:
    QMap<QString, VXGradient> m_gradients;
    PathFillRule m_fillRule = PathFillRule::evenOdd;
    PathFillRule m_clipRule = PathFillRule::evenOdd;
    LineCap m_lineCap = LineCap::round;
    LineJoin m_lineJoin = LineJoin::round;
    QMap<QString, std::shared_ptr<VXVectorClip>> m_clipPathById;
};

}  // namespace Tessarine
