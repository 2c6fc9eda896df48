#pragma once

#include "library/views/VXPatternView.h"

// A plain column background in the colour of the list rows beside it. Clicks that reach it stop
// there. It keeps the noise pattern, two colours and a shade for interface files that set them,
// but draws only the plain colour.
class VXColumnView : public VXPatternView {
    Q_OBJECT
    Q_PROPERTY(QString startColorName READ startColorName WRITE setStartColorName)
    Q_PROPERTY(QString endColorName READ endColorName WRITE setEndColorName)
    Q_PROPERTY(int shade READ shade WRITE setShade)
public:
    explicit VXColumnView(QWidget *parent = nullptr);

    const platform::foundation::Color &startColor() const { return m_startColor; }
    const platform::foundation::Color &endColor() const { return m_endColor; }
    QString startColorName() const;
    void setStartColorName(const QString &description);
    QString endColorName() const;
    void setEndColorName(const QString &description);
    int shade() const { return m_shade; }
    void setShade(int shade);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    platform::foundation::Color m_startColor;
    platform::foundation::Color m_endColor;
    int m_shade = 0;
};
