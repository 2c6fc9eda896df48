#pragma once

#include "platform/appkit/View.h"

#include <QPointer>
#include <QVariant>

namespace platform::appkit {

// A view with a value that tells a target when the user changes it. The action goes to the
// target, or with no target along the responder chain from the control; the control is the
// sender. A continuous control sends while the user is still changing the value, others once
// at the end.
class Control : public View {
    Q_OBJECT
    Q_PROPERTY(QVariant objectValue READ objectValue WRITE setObjectValue NOTIFY objectValueChanged USER true)
    Q_PROPERTY(QString action READ action WRITE setAction)
    Q_PROPERTY(bool continuous READ isContinuous WRITE setContinuous)
    Q_PROPERTY(platform::appkit::Control::ControlSize controlSize READ controlSize WRITE setControlSize)
public:
    // Sizes scale the control's font and height; regular is the desktop's own.
    enum class ControlSize { Regular, Small, Mini, Large };
    Q_ENUM(ControlSize)

    explicit Control(QWidget *parent = nullptr);

    ControlSize controlSize() const { return m_controlSize; }
    void setControlSize(ControlSize size);
    // The font scaled for the control size: small 11/13, mini 9/13 and large 15/13 of the
    // widget's font.
    QFont controlFont() const;

    // Pressed by the user, with the pointer still inside.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    QObject *target() const { return m_target; }
    void setTarget(QObject *target) { m_target = target; }
    QString action() const { return m_action; }
    void setAction(const QString &action) { m_action = action; }
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    QVariant objectValue() const { return m_value; }
    // Setting the value does not send the action: only the user's changes do.
    void setObjectValue(const QVariant &value);
    double doubleValue() const { return m_value.toDouble(); }

    // Answers whether someone performed the action (false also when there is no action).
    // Subclasses may do something else in its place (open a menu, say) and answer true.
    virtual bool sendAction();

signals:
    void objectValueChanged(const QVariant &value);

protected:
    // For subclasses reacting to the user: stores the value and sends the action when the
    // change is finished, or at every step for a continuous control.
    void userChangedValue(const QVariant &value, bool finished);

private:
    QPointer<QObject> m_target;
    QString m_action;
    bool m_continuous = false;
    QVariant m_value;
    ControlSize m_controlSize = ControlSize::Regular;
    bool m_highlighted = false;
};

}  // namespace platform::appkit
