#pragma once

#include "library/browsers/VXImageView.h"

#include "platform/controls/ScrollView.h"

#include <QPointer>

// A scroll view with a shadow strip along its top and its bottom edge, placed as siblings over
// it in its superview. Each strip grows stronger with the content hidden beyond its edge and is
// at full strength once 15 points or more lie there, so the user sees that more lies above or
// below. The strips' alpha follows the scrolling at once, or over 2.5 s while exactly Shift is
// held. contentHeight, when not negative, is the height of the real content at the top of a
// taller document.
class VXShadowedScrollView : public platform::controls::ScrollView {
    Q_OBJECT
    Q_PROPERTY(double contentHeight READ contentHeight WRITE setContentHeight)
    Q_PROPERTY(bool showTopShadow READ showTopShadow WRITE setShowTopShadow)
    Q_PROPERTY(bool showBottomShadow READ showBottomShadow WRITE setShowBottomShadow)
public:
    static constexpr double stripHeight = 14;
    static constexpr double fullStrengthDistance = 15;
    static constexpr double slowFadeDuration = 2.5;

    explicit VXShadowedScrollView(QWidget *parent = nullptr);
    ~VXShadowedScrollView() override;

    VXImageView *topShadow() const { return m_topShadow; }
    VXImageView *bottomShadow() const { return m_bottomShadow; }
    bool showTopShadow() const { return m_showTopShadow; }
    void setShowTopShadow(bool show);
    bool showBottomShadow() const { return m_showBottomShadow; }
    void setShowBottomShadow(bool show);
    double contentHeight() const { return m_contentHeight; }
    void setContentHeight(double height);

    // Raises both strips above the superview's other subviews; owners call it after adding
    // views over the scroll view.
    void pushShadowsToFront();
    // Sets the strips' strength from the part of the document in sight.
    void updateShadows();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void joinSuperview();
    void placeShadows();
    void showStrip(VXImageView *strip, bool show);

    QPointer<VXImageView> m_topShadow;
    QPointer<VXImageView> m_bottomShadow;
    bool m_showTopShadow = true;
    bool m_showBottomShadow = true;
    double m_contentHeight = -1;
    QMetaObject::Connection m_scrollObservation;
};
