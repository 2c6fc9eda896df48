#pragma once

#include "platform/appkit/View.h"

#include <QColor>
#include <QSizeF>

// The canvas area's container: it keeps itself (and so the canvas, which fills it) at its aspect
// ratio, as large as the superview allows less a margin on every side and never above maxSize,
// centred in the superview. It follows the superview's resizes by itself. Until a ratio is set
// it leaves its frame alone. Main thread only.
class LMAspectRatioView : public platform::appkit::View {
    Q_OBJECT

public:
    explicit LMAspectRatioView(QWidget *parent = nullptr);
    ~LMAspectRatioView() override;

    // Width over height; lays out at once against the superview.
    void setAspectRatio(double ratio);
    double aspectRatio() const { return m_aspectRatio; }
    QSizeF margin() const { return m_margin; }
    void setMargin(QSizeF margin);
    QSizeF maxSize() const { return m_maxSize; }
    void setMaxSize(QSizeF size);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &colour);

    // The frame the container takes in a superview of the given size.
    QRectF frameInSuperviewOfSize(QSizeF superviewSize) const;
    // Takes the frame for the current superview; every subview fills the container.
    void resizeWithOldSuperviewSize();

    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void watchSuperview();
    void fillSubviews();

    double m_aspectRatio = 0.0;
    QSizeF m_margin{20.0, 20.0};
    QSizeF m_maxSize{2000.0, 2000.0};
    QColor m_backgroundColor = Qt::white;
    QWidget *m_watchedSuperview = nullptr;
};
