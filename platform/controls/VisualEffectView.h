#pragma once

#include "platform/appkit/View.h"
#include "platform/controls/ViewLook.h"

#include <QImage>

namespace platform::controls {

// A translucent backdrop: a blurred copy of what lies behind the view in its window, tinted
// light or dark, with the view's subviews drawn on top. The copy is taken when the view is
// shown, moved or resized, and when updateBackdrop() is called after what lies behind changed;
// it is blurred through the image engine, and where the engine cannot render the tint alone is
// drawn. The appearance-based material follows the view's look, or the palette around it.
class VisualEffectView : public appkit::View {
    Q_OBJECT
    Q_PROPERTY(int material READ materialValue WRITE setMaterialValue)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius)
public:
    enum class Material { AppearanceBased = 0, Light = 1, Dark = 2 };

    explicit VisualEffectView(QWidget *parent = nullptr);

    Material material() const { return m_material; }
    void setMaterial(Material material);
    ViewLook look() const { return m_look; }
    void setLook(ViewLook look);
    double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);
    bool isDark() const;

    void updateBackdrop();
    // The blurred copy without the tint (null before the first copy).
    const QImage &backdrop() const { return m_backdrop; }

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int materialValue() const { return int(m_material); }
    void setMaterialValue(int value);
    void scheduleUpdate();
    QImage captureBehind() const;

    Material m_material = Material::AppearanceBased;
    ViewLook m_look = ViewLook::Inherited;
    double m_blurRadius = 20;
    QImage m_backdrop;
    bool m_updateQueued = false;
};

}  // namespace platform::controls
