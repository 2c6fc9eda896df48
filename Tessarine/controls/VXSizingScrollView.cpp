/*
 * Applies one size factor to the constraints this view holds. Setting a constraint only stores it;
 * the factor reaches it at the next awakeFromNib or setSizeFactor.
 */
#include "Tessarine/controls/VXSizingScrollView.h"

#include "platform/controls/LayoutConstraint.h"

#include <cmath>

namespace Tessarine {

VXSizingScrollView::VXSizingScrollView(QWidget *parent) : ScrollView(parent)
{
}

void VXSizingScrollView::awakeFromNib()
{
    ScrollView::awakeFromNib();
    updateConstraints();
}

void VXSizingScrollView::setSizeFactor(double factor)
{
    m_sizeFactor = factor;
    updateConstraints();
}

void VXSizingScrollView::updateConstraints()
{
    // The loop goes over the addresses of the members, so each one is overwritten with its
    // replacement.
    for (QPointer<Constraint> *outlet : {&m_widthConstraint, &m_heightConstraint, &m_widthLimitConstraint, &m_heightLimitConstraint})
        *outlet = replaced(*outlet);
}

VXSizingScrollView::Constraint *VXSizingScrollView::replaced(Constraint *constraint) const
{
    // The comparison uses the constraint's own multiplier, not the previous factor, so small steps
    // add up: from 1.0, a factor of 1.004 changes nothing, but 1.008 replaces it.
    if (!constraint || std::abs(constraint->multiplier() - m_sizeFactor) < 0.005 || !constraint->firstItem())
        return constraint;
    Constraint *replacement = Constraint::create(constraint->firstItem(), constraint->firstAttribute(), constraint->relation(),
                                                 constraint->secondItem(), constraint->secondAttribute(), m_sizeFactor,
                                                 constraint->constant());
    if (!replacement)
        return constraint;  // a form the layout cannot follow keeps the old rule
    replacement->setPriority(constraint->priority());
    // The old rule is switched off first, so the two never bind the layout with different
    // multipliers at once.
    Constraint::deactivate({constraint});
    Constraint::activate({replacement});
    // Nothing else keeps a replaced rule.
    constraint->deleteLater();
    return replacement;
}

}  // namespace Tessarine
