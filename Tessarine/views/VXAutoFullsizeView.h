#pragma once

#include "platform/appkit/View.h"

#include <QList>
#include <QPointer>

namespace platform::controls {
class LayoutConstraint;
}

namespace Tessarine {

// A view that, once placed in a superview, fills it and follows its size: its four edges are
// pinned to the superview's. Taking it out of a superview adds nothing (the old pins go).
class VXAutoFullsizeView : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VXAutoFullsizeView(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    void viewDidMoveToSuperview();

    // The pins to the current superview; those to an earlier one go when the view moves.
    QList<QPointer<platform::controls::LayoutConstraint>> m_edges;
};

}  // namespace Tessarine
