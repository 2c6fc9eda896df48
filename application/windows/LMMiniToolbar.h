#pragma once

#include "library/controls/VXButton.h"
#include "platform/animation/TimingFunction.h"
#include "platform/controls/LayoutConstraint.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class LMMiniToolbarDelegate;
namespace platform::controls {
class AnimationContext;
}
namespace platform::foundation {
class Timer;
}

// The document window's small collapsible bar of add buttons. It keeps the open state (open
// when made), shows it on the open/close button, keeps the open constraint active exactly while
// open (switched inside a 0.5 s animation group while the window shows, the buttons' length
// then moving from where it shows to the new one on the current clock; at once otherwise),
// announces "LMRCDidOpen" / "LMRCDidClose" with the button's window and tells its delegate.
// Setting the state it already has does nothing. Main thread only.
class LMMiniToolbar : public QObject {
    Q_OBJECT

public:
    static inline const QString didOpenNotification = QStringLiteral("LMRCDidOpen");
    static inline const QString didCloseNotification = QStringLiteral("LMRCDidClose");
    static constexpr double animationDuration = 0.5;

    explicit LMMiniToolbar(QObject *parent = nullptr);
    ~LMMiniToolbar() override;

    LMMiniToolbarDelegate *delegate() const { return m_delegate; }
    void setDelegate(LMMiniToolbarDelegate *delegate) { m_delegate = delegate; }
    bool isOpen() const { return m_isOpen; }
    void setIsOpen(bool open);

    platform::controls::LayoutConstraint *openConstraint() const { return m_openConstraint; }
    void setOpenConstraint(platform::controls::LayoutConstraint *constraint);
    VXButton *openCloseButton() const { return m_openCloseButton; }
    void setOpenCloseButton(VXButton *button);
    QWidget *animationContainer() const { return m_animationContainer; }
    void setAnimationContainer(QWidget *container) { m_animationContainer = container; }

    // Takes the buttons of a loaded document interface: the four add buttons and the open/close
    // button send their actions here, the add buttons' container is open exactly while its width
    // constraint is active, and the tool bar holding them is the animation container.
    void takeInterfaceOutlets(QWidget *root);

public slots:
    void addImage(QObject *sender = nullptr);
    void addText(QObject *sender = nullptr);
    void addObject(QObject *sender = nullptr);
    void addWatermark(QObject *sender = nullptr);
    void toggleOpenClose(QObject *sender = nullptr);
    void viewDidResize(QObject *sender = nullptr);

private:
    struct Animation {
        QPointer<QWidget> item;
        int from = 0;
        int to = 0;
        int minimum = 0;
        int maximum = 0;
        double start = 0;
        double duration = 0;
        platform::animation::TimingFunction timing;
    };

    void switchConstraint();
    bool isWidthConstraint() const;
    // The item's length along the constraint; bound: as the item's present bounds allow it.
    int constrainedLength(const QWidget *item, bool bound) const;
    void setLength(QWidget *item, int minimum, int maximum) const;
    void animateLength(QWidget *item, int from, const platform::controls::AnimationContext &context);
    int animatedLength() const;
    // Ends a running animation at its end, the rules' bounds back on the item.
    void finishAnimation();

    LMMiniToolbarDelegate *m_delegate = nullptr;
    bool m_isOpen = true;
    QPointer<platform::controls::LayoutConstraint> m_openConstraint;
    QPointer<VXButton> m_openCloseButton;
    QPointer<QWidget> m_animationContainer;
    std::optional<Animation> m_animation;
    std::shared_ptr<platform::foundation::Timer> m_animationTimer;
};
