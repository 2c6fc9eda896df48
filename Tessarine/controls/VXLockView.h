#pragma once

#include "platform/appkit/View.h"

#include <QColor>
#include <QPointer>

namespace Tessarine {

class VXLockViewDelegate;

// Covers another view (viewToLock) to show it locked: while locked that view is slightly
// blurred, this view draws a translucent cover with a padlock button in its centre and swallows
// presses and drags. With allowUnlocking a release on the padlock asks the delegate to unlock
// (or unlocks at once without one); the padlock opens while the pointer is over it as a hint.
class VXLockView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool allowUnlocking READ allowUnlocking WRITE setAllowUnlocking)
    Q_PROPERTY(bool isLocked READ isLocked WRITE setLocked)
    Q_PROPERTY(QColor overlayColor READ overlayColor WRITE setOverlayColor)
    Q_PROPERTY(QColor buttonColor READ buttonColor WRITE setButtonColor)
    Q_PROPERTY(QColor lockColor READ lockColor WRITE setLockColor)
    Q_PROPERTY(QColor fixedLockColor READ fixedLockColor WRITE setFixedLockColor)
public:
    static constexpr double blurRadius = 1.0;

    explicit VXLockView(QWidget *parent = nullptr);
    ~VXLockView() override;

    VXLockViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXLockViewDelegate *delegate) { m_delegate = delegate; }
    platform::appkit::View *viewToLock() const { return m_viewToLock; }
    // The view given up loses the blur: only the view now covered is shown locked.
    void setViewToLock(platform::appkit::View *view);
    bool allowUnlocking() const { return m_allowUnlocking; }
    void setAllowUnlocking(bool allow);
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    bool mouseOverLock() const { return m_mouseOverLock; }

    QColor overlayColor() const { return m_overlayColor; }
    void setOverlayColor(const QColor &colour);
    QColor buttonColor() const { return m_buttonColor; }
    void setButtonColor(const QColor &colour);
    QColor lockColor() const { return m_lockColor; }
    void setLockColor(const QColor &colour);
    QColor fixedLockColor() const { return m_fixedLockColor; }
    void setFixedLockColor(const QColor &colour);

    // The padlock button, which is also where hovering and clicking count (view coordinates).
    QRectF lockButtonRect() const;
    void updateTrackingAreas() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    void updateBlur();
    void setMouseOverLock(bool over);
    void redisplayWhileLocked();

    VXLockViewDelegate *m_delegate = nullptr;
    QPointer<platform::appkit::View> m_viewToLock;
    bool m_allowUnlocking = false;
    bool m_locked = false;
    bool m_mouseOverLock = false;
    double m_cornerRadius = 5;
    QColor m_overlayColor;
    QColor m_buttonColor;
    QColor m_lockColor;
    QColor m_fixedLockColor;
};

}  // namespace Tessarine
