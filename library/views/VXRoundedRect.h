/*
 * Declares a view whose look is set by four colours and a corner radius. Each colour can be
 * reached as an object or as a description, and both forms act on the same member, so the last one
 * set wins. The description forms and the radius are also Qt properties, which lets them be set by
 * name.
 */
#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

#include <QPainterPath>

// A decorative rounded rectangle: a fill and a 1-point rim, each a vertical two-colour gradient
// (first colour at the top). Setters store without redrawing, so a caller changing several
// colours asks for one redraw itself.
class VXRoundedRect : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QString topFillColorName READ topFillColorName WRITE setTopFillColorName)
    Q_PROPERTY(QString bottomFillColorName READ bottomFillColorName WRITE setBottomFillColorName)
    Q_PROPERTY(QString topStrokeColorName READ topStrokeColorName WRITE setTopStrokeColorName)
    Q_PROPERTY(QString bottomStrokeColorName READ bottomStrokeColorName WRITE setBottomStrokeColorName)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    explicit VXRoundedRect(QWidget *parent = nullptr);


    // The colour getters return references to the members, so a held reference shows later changes
    // and must not outlive the view.
    const platform::foundation::Color &topFillColor() const { return m_topFill; }
    void setTopFillColor(const platform::foundation::Color &color) { m_topFill = color; }
    const platform::foundation::Color &bottomFillColor() const { return m_bottomFill; }
    void setBottomFillColor(const platform::foundation::Color &color) { m_bottomFill = color; }
    const platform::foundation::Color &topStrokeColor() const { return m_topStroke; }
    void setTopStrokeColor(const platform::foundation::Color &color) { m_topStroke = color; }
    const platform::foundation::Color &bottomStrokeColor() const { return m_bottomStroke; }
    void setBottomStrokeColor(const platform::foundation::Color &color) { m_bottomStroke = color; }
    double cornerRadius() const { return m_cornerRadius; }
    // This is the outer edge's radius; drawing uses one less for the inside of the rim.
    void setCornerRadius(double radius) { m_cornerRadius = radius; }

    // Colours given as colour descriptions.
    QString topFillColorName() const;
    QString bottomFillColorName() const;
    QString topStrokeColorName() const;
    QString bottomStrokeColorName() const;
    void setTopFillColorName(const QString &description);
    void setBottomFillColorName(const QString &description);
    void setTopStrokeColorName(const QString &description);
    void setBottomStrokeColorName(const QString &description);

protected:
    // Paints the full bounds whatever the dirty area, as the gradients span the whole shape.
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    // The two ends of the gradient inside the rim.
    platform::foundation::Color m_topFill;
    platform::foundation::Color m_bottomFill;
    // The two ends of the rim's own gradient.
    platform::foundation::Color m_topStroke;
    platform::foundation::Color m_bottomStroke;
    double m_cornerRadius = 10;
};
