#pragma once

#include "platform/controls/LayoutConstraint.h"
#include "platform/controls/ScrollView.h"

#include <QPointer>

namespace Tessarine {

// A scroll view sized by up to four constraints of its interface file (width, height and a
// limit of each) that all take one multiplier, sizeFactor. A multiplier cannot change in place,
// so a constraint off by 0.005 or more is replaced by an equal one with the new multiplier,
// keeping its priority, relation and constant; the outlet then names the replacement.
class VXSizingScrollView : public platform::controls::ScrollView {
    Q_OBJECT
    Q_PROPERTY(double sizeFactor READ sizeFactor WRITE setSizeFactor)
public:
    using Constraint = platform::controls::LayoutConstraint;

    explicit VXSizingScrollView(QWidget *parent = nullptr);

    Constraint *widthConstraint() const { return m_widthConstraint; }
    void setWidthConstraint(Constraint *constraint) { m_widthConstraint = constraint; }
    Constraint *widthLimitConstraint() const { return m_widthLimitConstraint; }
    void setWidthLimitConstraint(Constraint *constraint) { m_widthLimitConstraint = constraint; }
    Constraint *heightConstraint() const { return m_heightConstraint; }
    void setHeightConstraint(Constraint *constraint) { m_heightConstraint = constraint; }
    Constraint *heightLimitConstraint() const { return m_heightLimitConstraint; }
    void setHeightLimitConstraint(Constraint *constraint) { m_heightLimitConstraint = constraint; }

    double sizeFactor() const { return m_sizeFactor; }
    // Updates the constraints even when the factor is unchanged.
    void setSizeFactor(double factor);

    void awakeFromNib() override;

private:
    void updateConstraints();
    Constraint *replaced(Constraint *constraint) const;

    QPointer<Constraint> m_widthConstraint;
    QPointer<Constraint> m_widthLimitConstraint;
    QPointer<Constraint> m_heightConstraint;
    QPointer<Constraint> m_heightLimitConstraint;
    double m_sizeFactor = 1.0;
};

}  // namespace Tessarine
