#pragma once

#include "library/controls/VXStyleKitDrawings.h"
#include "platform/appkit/Control.h"

#include <QImage>

#include <array>

// A button whose face a style kit draws: the operation names are built from the symbol name and
// the state ("drawClose", "drawCloseDown", "drawCloseOnHover"; or one "drawCloseWithState:isOn:"
// for every state), looked up once whenever the kit, the symbol or the sizing mode changes, and
// the one for the current state is called at every redraw. An image set on the button is drawn
// over the symbol, lighter while hovered or pressed. The action is sent on a release over it.
class VXSymbolButton : public platform::appkit::Control {
    Q_OBJECT
    Q_PROPERTY(QString styleKitName READ styleKitName WRITE setStyleKitName)
    Q_PROPERTY(QString symbolName READ symbolName WRITE setSymbolName)
    Q_PROPERTY(bool flexibleSize READ flexibleSize WRITE setFlexibleSize)
public:
    // A prepared call: the operation found and whether it takes the size.
    struct Invocation {
        QString operation;
        VXStyleKitDrawings::Drawing drawing;
        explicit operator bool() const { return bool(drawing); }
    };

    explicit VXSymbolButton(QWidget *parent = nullptr);
    static void registerInterfaceClass();

    QString styleKitName() const { return m_styleKitName; }
    void setStyleKitName(const QString &name);
    QString symbolName() const { return m_symbolName; }
    void setSymbolName(const QString &name);
    bool flexibleSize() const { return m_flexibleSize; }
    void setFlexibleSize(bool flexible);

    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool mouseIsDown() const { return m_mouseDown; }
    void setMouseDown(bool down);
    int state() const { return m_state; }
    void setState(int state);
    // 0 disabled, 3 down, 2 hover, 1 normal, tested in that order.
    int buttonState() const;

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    QString selectorOfType(const QString &typeWord) const;
    Invocation invocationForState(int state, bool on) const;
    std::optional<platform::appkit::TextShadow> shadowForState(int state, bool on) const;
    // The operation the next redraw calls (empty when none), and the shadow in use.
    QString currentOperation() const;
    std::optional<platform::appkit::TextShadow> currentShadow() const { return m_currentShadow; }

    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void updateTrackingAreas() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void changeEvent(QEvent *event) override;

private:
    void updateInvocationType();
    void updateShadow();
    int slot() const { return buttonState() * 2 + (m_state == 1 ? 1 : 0); }

    Invocation m_generalInvocation;
    Invocation m_defaultInvocation;
    std::optional<std::array<Invocation, 8>> m_invocations;
    std::optional<platform::appkit::TextShadow> m_defaultShadow;
    std::optional<std::array<std::optional<platform::appkit::TextShadow>, 8>> m_shadows;
    std::optional<platform::appkit::TextShadow> m_currentShadow;
    bool m_findingDefault = false;
    bool m_flexibleSize = false;
    bool m_hovered = false;
    bool m_mouseDown = false;
    int m_state = 0;
    QString m_styleKitName = QStringLiteral("VXSymbolStyleKit");
    QString m_symbolName;
    QImage m_image;
};
