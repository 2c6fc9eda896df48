#pragma once

#include "platform/appkit/Control.h"

#include <QColor>

namespace platform::controls {

// A swatch of a colour that, clicked, becomes the active well of the shared colour panel: the
// panel shows its colour, and the colours the person picks in the panel come to it. Only one
// well is active at a time; activating another, closing the panel or deactivate() ends it.
// The panel takes the well's continuous setting while the well is active: a continuous well
// takes every change, each step of a drag in the panel, and sends its action at each; another
// one takes a drag's colour when the drag ends and sends its action once when it stops being
// active after a change. The panel offers alpha only to wells that show it.
class ColorWell : public appkit::Control {
    Q_OBJECT
    Q_PROPERTY(QColor color READ colour WRITE setColour)
    Q_PROPERTY(bool supportsAlpha READ supportsAlpha WRITE setSupportsAlpha)
public:
    explicit ColorWell(QWidget *parent = nullptr);
    ~ColorWell() override;

    QColor colour() const;
    // Setting the colour does not send the action; an active well also shows it in the panel.
    void setColour(const QColor &colour);
    // The colour as the well keeps and shows it: opaque unless it supports alpha.
    QColor shownColour(const QColor &colour) const;
    bool supportsAlpha() const { return m_supportsAlpha; }
    void setSupportsAlpha(bool supports);

    bool isActive() const;
    // Makes this the panel's well and brings the panel to the front.
    void activate();
    void deactivate();
    static ColorWell *activeWell();

    QSizeF intrinsicContentSize() const override { return {44, 23}; }

signals:
    void activeChanged(bool active);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const appkit::Event &event) override;
    void mouseUp(const appkit::Event &event) override;
    // Space opens or puts away the panel for the well that has the keyboard, as a click does.
    void keyDown(const appkit::Event &event, QKeyEvent *qtEvent) override;
    // A colour picked in the panel while this well is active; the well takes it and tells its
    // target. Subclasses that show the panel something else take it their own way.
    virtual void changeColor(const QColor &colour);

private slots:
    // The panel's colour, while this well is active.
    void panelChanged(const QColor &colour);

private:
    void toggleActive();

    bool m_supportsAlpha = false;
    bool m_changedWhileActive = false;
};

}  // namespace platform::controls
