#include "Tessarine/views/VXAutoFullsizeView.h"

#include "platform/controls/LayoutConstraint.h"

#include <QEvent>

namespace Tessarine {

using platform::controls::LayoutConstraint;

VXAutoFullsizeView::VXAutoFullsizeView(QWidget *parent)
    : View(parent)
{
    if (parent)
        viewDidMoveToSuperview();
}

bool VXAutoFullsizeView::event(QEvent *event)
{
    const bool handled = View::event(event);
    if (event->type() == QEvent::ParentChange)
        viewDidMoveToSuperview();
    return handled;
}

void VXAutoFullsizeView::viewDidMoveToSuperview()
{
    for (const QPointer<LayoutConstraint> &edge : std::as_const(m_edges))
        delete edge.data();
    m_edges.clear();
    QWidget *superview = parentWidget();
    if (!superview)
        return;
    QList<LayoutConstraint *> edges;
    for (const auto edge : {LayoutConstraint::Attribute::Left, LayoutConstraint::Attribute::Top,
                            LayoutConstraint::Attribute::Right, LayoutConstraint::Attribute::Bottom})
        edges.append(LayoutConstraint::create(this, edge, LayoutConstraint::Relation::Equal, superview, edge, 1, 0));
    LayoutConstraint::activate(edges);
    for (LayoutConstraint *edge : edges)
        m_edges.append(edge);
}

}  // namespace Tessarine
