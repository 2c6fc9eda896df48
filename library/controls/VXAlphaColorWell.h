#pragma once

#include "platform/controls/ColorWell.h"
#include "platform/foundation/Color.h"

// A colour well that decides whether the shared colour panel offers opacity while it is active,
// and that ignores the panel's echo of its own colour while it opens the panel, so that the echo
// never overwrites the colour (nor, in the gradient editor, a stop's colour).
class VXAlphaColorWell : public platform::controls::ColorWell {
    Q_OBJECT
public:
    explicit VXAlphaColorWell(QWidget *parent = nullptr);

    // Makes this the panel's well; the panel shows opacity as supportsAlpha says and takes the
    // well's colour.
    void activate(bool exclusive);
    bool isOpening() const { return m_isOpening; }

    virtual platform::foundation::Color color() const;
    // Ignored while the well opens the panel.
    virtual void setColor(const platform::foundation::Color &color);

protected:
    void changeColor(const QColor &colour) override;

private:
    bool m_isOpening = false;
};
