#include "platform/controls/ScrollView.h"

#include "platform/controls/ClipView.h"
#include "platform/controls/KeyboardSight.h"

#include <QPalette>
#include <QScrollBar>
#include <QStyle>

namespace platform::controls {

ScrollView::ScrollView(QWidget *parent)
    : View(parent)
    , m_clip(new ClipView(this))
    , m_vertical(new QScrollBar(Qt::Vertical, this))
    , m_horizontal(new QScrollBar(Qt::Horizontal, this))
{
    KeyboardSight::install();
    connect(m_clip, &ClipView::boundsOriginChanged, this, &ScrollView::reflectScrolledClipView);
    connect(m_clip, &ClipView::documentSizeChanged, this, &ScrollView::tile);
    connect(m_vertical, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_reflecting)
            m_clip->setBoundsOrigin({m_clip->boundsOrigin().x(), double(value)});
    });
    connect(m_horizontal, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_reflecting)
            m_clip->setBoundsOrigin({double(value), m_clip->boundsOrigin().y()});
    });
    tile();
}

QWidget *ScrollView::documentView() const
{
    return m_clip->documentView();
}

void ScrollView::setDocumentView(QWidget *document)
{
    m_clip->setDocumentView(document);
    tile();
}

QRectF ScrollView::documentVisibleRect() const
{
    return m_clip->documentVisibleRect();
}

void ScrollView::setHasVerticalScroller(bool has)
{
    m_hasVertical = has;
    tile();
}

void ScrollView::setHasHorizontalScroller(bool has)
{
    m_hasHorizontal = has;
    tile();
}

void ScrollView::setScrollerKnobStyle(KnobStyle style)
{
    m_knobStyle = style;
    setKnobStyle(m_vertical, style);
    setKnobStyle(m_horizontal, style);
    tile();
}

namespace {

const char *const knobStyleProperty = "knobStyle";

}  // namespace

ScrollView::KnobStyle ScrollView::knobStyle(const QScrollBar *scroller)
{
    return scroller->property(knobStyleProperty).value<KnobStyle>();
}

void ScrollView::setKnobStyle(QScrollBar *scroller, KnobStyle style)
{
    scroller->setProperty(knobStyleProperty, QVariant::fromValue(style));
    // The style draws the knob in the button colour. Only that colour is the scroller's own: a
    // copy of its parent's whole palette would keep the look it had then, light or dark.
    QPalette palette;
    if (style == KnobStyle::Dark)
        palette.setColor(QPalette::Button, QColor(0, 0, 0, 128));
    else if (style == KnobStyle::Light)
        palette.setColor(QPalette::Button, QColor(255, 255, 255, 160));
    scroller->setPalette(palette);
}

void ScrollView::scrollBy(const QPointF &distance)
{
    m_clip->setBoundsOrigin(m_clip->boundsOrigin() + distance);
}

void ScrollView::tile()
{
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int clipWidth = std::max(0, width() - (m_hasVertical ? thickness : 0));
    const int clipHeight = std::max(0, height() - (m_hasHorizontal ? thickness : 0));
    m_clip->setGeometry(0, 0, clipWidth, clipHeight);
    m_vertical->setVisible(m_hasVertical);
    m_horizontal->setVisible(m_hasHorizontal);
    m_vertical->setGeometry(clipWidth, 0, thickness, clipHeight);
    m_horizontal->setGeometry(0, clipHeight, clipWidth, thickness);
    reflectScrolledClipView();
}

void ScrollView::reflectScrolledClipView()
{
    m_reflecting = true;
    const QWidget *document = documentView();
    const QSize documentSize = document ? document->size() : QSize();
    const QSize clipSize = m_clip->size();
    m_vertical->setRange(0, std::max(0, documentSize.height() - clipSize.height()));
    m_vertical->setPageStep(std::max(1, clipSize.height()));
    m_vertical->setValue(qRound(m_clip->boundsOrigin().y()));
    m_horizontal->setRange(0, std::max(0, documentSize.width() - clipSize.width()));
    m_horizontal->setPageStep(std::max(1, clipSize.width()));
    m_horizontal->setValue(qRound(m_clip->boundsOrigin().x()));
    m_reflecting = false;
}

void ScrollView::scrollWheel(const appkit::Event &event)
{
    // A wheel turned towards the user shows what lies further down the document.
    scrollBy({-event.deltaX, -event.deltaY});
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    tile();
}

void ScrollView::awakeFromNib()
{
    if (documentView())
        return;
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child != m_clip && child != m_vertical && child != m_horizontal) {
            setDocumentView(child);
            return;
        }
    }
}

ScrollView *ScrollView::enclosingScrollView(const QWidget *widget)
{
    for (const QWidget *ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto *clip = qobject_cast<const ClipView *>(ancestor))
            return qobject_cast<ScrollView *>(clip->parentWidget());
    }
    return nullptr;
}

bool ScrollView::scrollRectToVisible(QWidget *widget, const QRectF &rect)
{
    bool scrolled = false;
    QWidget *current = widget;
    QRectF wanted = rect;
    while (ScrollView *scrollView = enclosingScrollView(current)) {
        QWidget *document = scrollView->documentView();
        if (!document)
            break;
        const QRectF inDocument = current == document
            ? wanted
            : QRectF(current->mapTo(document, wanted.topLeft()), wanted.size());
        const QRectF visible(scrollView->contentView()->boundsOrigin(), QSizeF(scrollView->contentView()->size()));
        const auto axis = [](double start, double length, double visibleStart, double visibleLength) {
            if (length > visibleLength || start < visibleStart)
                return start;  // too long to fit, or before the visible part: show its start
            if (start + length > visibleStart + visibleLength)
                return start + length - visibleLength;
            return visibleStart;
        };
        const QPointF origin(axis(inDocument.x(), inDocument.width(), visible.x(), visible.width()),
                             axis(inDocument.y(), inDocument.height(), visible.y(), visible.height()));
        const QPointF before = scrollView->contentView()->boundsOrigin();
        scrollView->contentView()->setBoundsOrigin(origin);
        scrolled = scrolled || scrollView->contentView()->boundsOrigin() != before;
        // Then the scroll view itself into its own enclosing one.
        wanted = QRectF(scrollView->contentView()->mapTo(scrollView, QPointF()), scrollView->contentView()->size());
        current = scrollView;
    }
    return scrolled;
}

QRectF ScrollView::visibleRect(const QWidget *widget)
{
    QRectF visible(QPointF(), QSizeF(widget->size()));
    QPointF offset;  // the widget's origin in the ancestor's coordinates
    for (const QWidget *child = widget; child->parentWidget() && !child->isWindow(); child = child->parentWidget()) {
        offset += child->pos();
        const QWidget *ancestor = child->parentWidget();
        visible = visible.intersected(QRectF(-offset, QSizeF(ancestor->size())));
    }
    return visible.isEmpty() ? QRectF() : visible;
}

}  // namespace platform::controls
