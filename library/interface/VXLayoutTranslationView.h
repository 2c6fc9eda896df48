#pragma once

#include "platform/appkit/View.h"
#include "platform/controls/LayoutConstraint.h"

#include <QPointer>

// Carries a frame-based size into constraint-based layout: a width and a height constraint
// always follow the view's frame and hold it while the view is active. The view follows its
// superview's size by its autoresizing mask (the layer mask's bits; y margins given from the
// bottom edge up): each axis's change is shared among its flexible parts in proportion to their
// sizes.
class VXLayoutTranslationView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive)
    Q_PROPERTY(int autoresizingMask READ autoresizingMask WRITE setAutoresizingMask)
public:
    explicit VXLayoutTranslationView(QWidget *parent = nullptr);

    platform::controls::LayoutConstraint *widthConstraint() const { return m_widthConstraint; }
    platform::controls::LayoutConstraint *heightConstraint() const { return m_heightConstraint; }

    bool isActive() const { return m_active; }
    void setActive(bool active);
    int autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(int mask) { m_autoresizingMask = mask; }

    // Updates both constraints, then places the view.
    void setFrame(const QRectF &frame);
    void resizeWithOldSuperviewSize(const QSizeF &oldSize);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchParent();
    QRect roundedFrame() const;

    QPointer<platform::controls::LayoutConstraint> m_widthConstraint;
    QPointer<platform::controls::LayoutConstraint> m_heightConstraint;
    bool m_active = false;
    int m_autoresizingMask = 0;
    QPointer<QWidget> m_watchedParent;
    QRectF m_frame;  // exact, y down: the widget's geometry is whole points only
};
