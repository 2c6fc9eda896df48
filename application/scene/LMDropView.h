#pragma once

#include "platform/appkit/View.h"

#include <QPointer>
#include <QSizeF>
#include <QString>

#include <memory>

class VXButton;

namespace platform::animation {
class Layer;
}

// The invitation an image holder without an image shows: a large drop button with "Add your
// photo" standing on it and, when there is a subtitle, a small dark box under it naming what
// belongs there. One shared badge serves the whole program; the holder that needs it moves it
// into its own view and gives it its frame, subtitle, target and action. The button keeps its
// proportions, centred and at most half the badge each way; the badge lets every press beside
// its button through to what lies below. Main thread only.
class LMDropView : public platform::appkit::View {
    Q_OBJECT

public:
    static inline const QString buttonName = QStringLiteral("DropButton");

    // The badge every holder shares, made on first request at (0, 0, 100, 100).
    static LMDropView *sharedDropView();

    // The natural size of the button's image is that of the image "DropButton".
    explicit LMDropView(const QRectF &frame, QWidget *parent = nullptr);
    // For a button image of another natural size.
    LMDropView(const QRectF &frame, QSizeF buttonSize, QWidget *parent = nullptr);
    ~LMDropView() override;

    // Takes the frame and lays the button out in it.
    void setFrame(const QRectF &frame);

    VXButton *button() const { return m_button; }
    QSizeF buttonSize() const { return m_buttonSize; }
    // The factor the button's natural size is drawn at, 1 at most.
    double scale() const { return m_scale; }
    QString subTitle() const { return m_subTitle; }
    void setSubTitle(const QString &subTitle);

    QObject *target() const;
    void setTarget(QObject *target);
    QString action() const;
    void setAction(const QString &action);
    bool isRemoteControlled() const;
    void setIsRemoteControlled(bool remote);

    std::shared_ptr<platform::animation::Layer> containerLayer() const { return m_containerLayer; }
    void setContainerLayer(std::shared_ptr<platform::animation::Layer> layer);

    // The rectangle of the subtitle's box, empty when there is no subtitle.
    QRectF subTitleBox() const;

    QWidget *hitTest(const QPointF &point) override;
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutButton();
    double subTitleScale() const;

    VXButton *m_button = nullptr;
    QSizeF m_buttonSize;
    double m_scale = 1.0;
    QString m_subTitle;
    std::shared_ptr<platform::animation::Layer> m_containerLayer;
};
