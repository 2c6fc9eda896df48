#pragma once

#include "library/foundation/VXButton.h"
#include "platform/controls/LayoutConstraint.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class LMMiniToolbarDelegate;

// The document window's small collapsible bar of add buttons. It keeps the open state (open
// when made), shows it on the open/close button, keeps the open constraint active exactly while
// open (switched inside a 0.5 s animation group while the window shows, at once otherwise),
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
    void switchConstraint();

    LMMiniToolbarDelegate *m_delegate = nullptr;
    bool m_isOpen = true;
    QPointer<platform::controls::LayoutConstraint> m_openConstraint;
    QPointer<VXButton> m_openCloseButton;
    QPointer<QWidget> m_animationContainer;
};
