// The frame edit overlay over a photo in four states: plain, inside editing with its ring and
// slider, rotating with its ticks, and resizing with its ratio label, guides and title.
#include "SamplePhoto.h"

#include "Tessarine/foundation/VXFrameInsideEditable.h"
#include "Tessarine/foundation/VXFrameRotatable.h"
#include "Tessarine/views/VXFrameEditDelegate.h"
#include "Tessarine/views/VXFrameEditView.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

class PagePicture : public Tessarine::VXFrameRotatable, public Tessarine::VXFrameInsideEditable {
public:
    PagePicture(const QRectF &frame, bool inside) : m_frame(frame), m_inside(inside) {}
    QRectF editFrame() const override { return m_frame; }
    void setEditFrame(const QRectF &frame) override { m_frame = frame; }
    double editRotation() const override { return m_rotation; }
    void setEditRotation(double rotation) override { m_rotation = rotation; }
    QPointF insideOffset() const override { return m_offset; }
    void setInsideOffset(const QPointF &offset) override { m_offset = offset; }
    double insideScale() const override { return m_scale; }
    void setInsideScale(double scale) override { m_scale = scale; }
    double insideRotation() const override { return m_turn; }
    void setInsideRotation(double rotation) override { m_turn = rotation; }
    bool allowsInsideEditing() const override { return m_inside; }

private:
    QRectF m_frame;
    bool m_inside;
    double m_rotation = 0.2;
    QPointF m_offset;
    double m_scale = 1.6;
    double m_turn = 0.3;
};

// Guides along the frame's left and bottom sides, and a title.
class PageGuides : public Tessarine::VXFrameEditDelegate {
public:
    QRectF frameEditViewWillChangeFrame(Tessarine::VXFrameEditView &, const QRectF &, const QRectF &proposed) override
    {
        return proposed;
    }
    std::optional<double> frameEditViewSnapX(Tessarine::VXFrameEditView &, const QList<double> &xs,
                                             const Tessarine::VXFrameEditView::Operation &, double tolerance) override
    {
        return nearest(xs, 40, tolerance);
    }
    std::optional<double> frameEditViewSnapY(Tessarine::VXFrameEditView &, const QList<double> &ys,
                                             const Tessarine::VXFrameEditView::Operation &, double tolerance) override
    {
        return nearest(ys, 60, tolerance);
    }
    std::optional<QString> frameEditViewTitle(Tessarine::VXFrameEditView &) override { return QStringLiteral("Holiday"); }

private:
    static std::optional<double> nearest(const QList<double> &values, double guide, double tolerance)
    {
        for (double value : values)
            if (std::abs(guide - value) <= tolerance)
                return guide - value;
        return std::nullopt;
    }
};

void press(Tessarine::VXFrameEditView *view, QEvent::Type type, const QPointF &yUp)
{
    const QPointF at(yUp.x(), view->height() - yUp.y());
    QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

}  // namespace

QWidget *frameEditOverlay()
{
    static std::vector<std::unique_ptr<PagePicture>> pictures;
    static PageGuides guides;
    auto *page = new QWidget;
    page->resize(880, 260);
    page->setAutoFillBackground(true);
    const QImage photo = samplePhoto(200, 220, QColor(70, 120, 170), QColor(230, 190, 120));
    const struct {
        bool inside;
        double rotation;
    } panels[] = {{false, 0.2}, {true, 0.0}, {false, 0.0}, {false, 0.0}};
    for (int index = 0; index < 4; ++index) {
        auto *picture = new QLabel(page);
        picture->setPixmap(QPixmap::fromImage(photo));
        picture->setGeometry(10 + index * 218, 20, 200, 220);
        auto *view = new Tessarine::VXFrameEditView(page);
        view->setGeometry(picture->geometry());
        view->setReferenceFrame(QRectF(0, 0, 200, 220));
        pictures.push_back(std::make_unique<PagePicture>(QRectF(40, 60, 120, 90), panels[index].inside));
        pictures.back()->setEditRotation(panels[index].rotation);
        view->setTarget(pictures.back().get());
        view->updateOperationLocations();
        if (index == 2) {
            // Turning by the knob until the frame stands upright: the aid and its ticks show.
            press(view, QEvent::MouseButtonPress, {100, 170});
            press(view, QEvent::MouseMove, {100, 200});
        } else if (index == 3) {
            // Resizing by the top-right corner: the frame snaps to 4:3 against the guides.
            view->setDelegate(&guides);
            press(view, QEvent::MouseButtonPress, {160, 150});
            press(view, QEvent::MouseMove, {161, 151});
        }
    }
    return page;
}
