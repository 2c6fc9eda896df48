#include "platform/controls/Popover.h"

#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/Overlay.h"
#include "platform/controls/ViewController.h"

#include <QFrame>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

namespace platform::controls {

namespace {

constexpr int arrowGap = 6;       // between the rectangle and the panel
constexpr int contentMargin = 8;  // around the content inside the panel

QPalette paletteFor(ViewLook look, const QPalette &inherited)
{
    if (look == ViewLook::Inherited)
        return inherited;
    QPalette palette = inherited;
    const bool dark = look == ViewLook::Dark;
    const QColor window = dark ? QColor(50, 50, 52) : QColor(246, 246, 246);
    const QColor text = dark ? QColor(235, 235, 235) : QColor(20, 20, 20);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, dark ? QColor(30, 30, 32) : Qt::white);
    palette.setColor(QPalette::Button, dark ? QColor(70, 70, 72) : QColor(232, 232, 232));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    return palette;
}

}  // namespace

Popover::Popover(QObject *parent)
    : QObject(parent)
{
}

Popover::~Popover()
{
    m_outsidePresses.reset();
    if (m_panel) {
        // The content view belongs to its controller, not to the panel.
        if (m_content && m_content->isViewLoaded() && m_panel->isAncestorOf(m_content->view()))
            m_content->view()->setParent(nullptr);
        delete m_panel;
    }
}

void Popover::setLook(ViewLook look)
{
    m_look = look;
    applyLook();
}

void Popover::applyLook()
{
    if (m_panel)
        m_panel->setPalette(paletteFor(m_look, m_panel->parentWidget()->palette()));
}

bool Popover::isShown() const
{
    return m_panel && m_panel->isVisible();
}

QWidget *Popover::panel() const
{
    return isShown() ? m_panel.data() : nullptr;
}

void Popover::show(const QRectF &rect, QWidget *view, Edge preferredEdge)
{
    if (!view || !m_content)
        return;
    QWidget *content = m_content->view();
    if (!content)
        return;
    if (!m_panel || m_panel->parentWidget() != view->window()) {
        delete m_panel;
        m_panel = new appkit::Overlay(view);
        m_panel->setAutoFillBackground(true);
        auto *outer = new QVBoxLayout(m_panel);
        outer->setContentsMargins(0, 0, 0, 0);
        // The frame outlines the panel against what lies around it.
        auto *frame = new QFrame(m_panel);
        frame->setFrameShape(QFrame::StyledPanel);
        outer->addWidget(frame);
    }
    // The content keeps the size it was given (an interface file's root, say), else takes the
    // size it asks for.
    const QSize contentSize = content->testAttribute(Qt::WA_Resized) || !content->sizeHint().isValid()
        ? content->size()
        : content->sizeHint();
    auto *outline = m_panel->findChild<QFrame *>(QString(), Qt::FindDirectChildrenOnly);
    content->setParent(outline);
    content->setGeometry(QRect(QPoint(contentMargin, contentMargin), contentSize));
    content->show();
    applyLook();
    m_panel->resize(contentSize + QSize(2 * contentMargin, 2 * contentMargin));

    // Placed in window coordinates, then clamped inside the window by the overlay.
    QWidget *window = view->window();
    const QRectF anchor(view->mapTo(window, rect.topLeft()), rect.size());
    const QSizeF size = m_panel->size();
    const auto placed = [&](Edge edge) -> QRectF {
        switch (edge) {
        case Edge::Left: return {anchor.left() - arrowGap - size.width(), anchor.center().y() - size.height() / 2, size.width(), size.height()};
        case Edge::Right: return {anchor.right() + arrowGap, anchor.center().y() - size.height() / 2, size.width(), size.height()};
        case Edge::Top: return {anchor.center().x() - size.width() / 2, anchor.top() - arrowGap - size.height(), size.width(), size.height()};
        case Edge::Bottom: return {anchor.center().x() - size.width() / 2, anchor.bottom() + arrowGap, size.width(), size.height()};
        }
        return {};
    };
    const auto opposite = [](Edge edge) {
        switch (edge) {
        case Edge::Left: return Edge::Right;
        case Edge::Right: return Edge::Left;
        case Edge::Top: return Edge::Bottom;
        case Edge::Bottom: return Edge::Top;
        }
        return edge;
    };
    // Room is judged along the edge's own axis; across it the overlay keeps the panel inside.
    const auto fits = [&](Edge edge) {
        const QRectF frame = placed(edge);
        switch (edge) {
        case Edge::Left: return frame.left() >= 0;
        case Edge::Right: return frame.right() <= window->width();
        case Edge::Top: return frame.top() >= 0;
        case Edge::Bottom: return frame.bottom() <= window->height();
        }
        return true;
    };
    const Edge edge = !fits(preferredEdge) && fits(opposite(preferredEdge)) ? opposite(preferredEdge) : preferredEdge;
    const QRectF frame = placed(edge);
    m_panel->setScreenFrame(QRect(window->mapToGlobal(frame.topLeft().toPoint()), frame.size().toSize()));
    m_panel->show();
    m_panel->raise();

    m_outsidePresses.reset();
    if (m_behavior == Behavior::Transient) {
        m_outsidePresses = appkit::EventMonitor::addLocalMonitor(
            {QEvent::MouseButtonPress}, [this](QEvent *event) {
                auto *press = static_cast<QMouseEvent *>(event);
                const QRect panelOnScreen(m_panel->mapToGlobal(QPoint()), m_panel->size());
                if (!panelOnScreen.contains(press->globalPosition().toPoint()))
                    close();
            });
    }
}

void Popover::close()
{
    m_outsidePresses.reset();
    if (!isShown())
        return;
    m_panel->hide();
    if (didClose)
        didClose();
}

}  // namespace platform::controls
