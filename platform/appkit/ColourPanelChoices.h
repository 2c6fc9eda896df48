#pragma once

#include <QColor>
#include <QObject>

class QColorDialog;

namespace platform::appkit {

// The colours the person chooses in the shared colour panel, told as the panel's continuous flag
// says. Continuous (the default): every change at once, also each step of a drag in the panel.
// Not continuous: the changes made while a mouse button is held in the panel are told once, with
// the colour the panel shows when the button is let go; a click on a colour or a typed value is
// told at once. Colours the program gives the panel under a signal blocker are no choices.
class ColourPanelChoices : public QObject {
    Q_OBJECT
public:
    explicit ColourPanelChoices(QColorDialog &panel);

    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

signals:
    void chosen(const QColor &colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void panelChanged(const QColor &colour);

    QColorDialog &m_panel;
    bool m_continuous = true;
    bool m_buttonHeld = false;
    bool m_changedWhileHeld = false;
};

}  // namespace platform::appkit
