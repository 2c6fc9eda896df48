#pragma once

#include "platform/appkit/View.h"

#include <QPointer>

class QScrollBar;

namespace platform::controls {

class ClipView;

// A view that shows part of a larger document view through its clip view, with scrollers along
// the right and bottom edges where asked for. The wheel scrolls by points (exact touchpad
// distances or ten points a notch); the scrollers follow the clip view's origin and move it.
// The document is placed by the clip view: its owner sets its size, never its position.
class ScrollView : public appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool hasVerticalScroller READ hasVerticalScroller WRITE setHasVerticalScroller)
    Q_PROPERTY(bool hasHorizontalScroller READ hasHorizontalScroller WRITE setHasHorizontalScroller)
    Q_PROPERTY(platform::controls::ScrollView::KnobStyle scrollerKnobStyle READ scrollerKnobStyle WRITE setScrollerKnobStyle)
public:
    // How the scrollers' knobs are drawn: to suit the style's background, dark for a light
    // background or light for a dark one.
    enum class KnobStyle { Default, Dark, Light };
    Q_ENUM(KnobStyle)

    explicit ScrollView(QWidget *parent = nullptr);

    ClipView *contentView() const { return m_clip; }
    QWidget *documentView() const;
    void setDocumentView(QWidget *document);
    // The part of the document in sight, in document coordinates.
    QRectF documentVisibleRect() const;

    bool hasVerticalScroller() const { return m_hasVertical; }
    void setHasVerticalScroller(bool has);
    bool hasHorizontalScroller() const { return m_hasHorizontal; }
    void setHasHorizontalScroller(bool has);
    QScrollBar *verticalScroller() const { return m_vertical; }
    QScrollBar *horizontalScroller() const { return m_horizontal; }
    KnobStyle scrollerKnobStyle() const { return m_knobStyle; }
    // Applies to both scrollers.
    void setScrollerKnobStyle(KnobStyle style);
    static KnobStyle knobStyle(const QScrollBar *scroller);
    static void setKnobStyle(QScrollBar *scroller, KnobStyle style);

    // Moves the clip view's origin by a distance, within the document.
    void scrollBy(const QPointF &distance);
    // Lays out the clip view and the scrollers; subclasses lay them out their own way after it.
    virtual void tile();
    // Brings the scrollers in line with the clip view.
    void reflectScrolledClipView();

    // The scroll view whose document holds the widget, or null.
    static ScrollView *enclosingScrollView(const QWidget *widget);
    // Scrolls every enclosing scroll view as little as needed to show the rectangle (in the
    // widget's coordinates); when it does not fit, its top-left corner is shown. Answers whether
    // anything scrolled.
    static bool scrollRectToVisible(QWidget *widget, const QRectF &rect);
    // The part of the widget's bounds that its ancestors do not clip away.
    static QRectF visibleRect(const QWidget *widget);

    // A widget placed inside the scroll view in an interface file becomes its document.
    void awakeFromNib() override;

protected:
    void scrollWheel(const appkit::Event &event) override;
    // It draws nothing of its own over its document: no picture of its whole size is kept.
    bool drawsOwnContent() const override { return false; }
    void resizeEvent(QResizeEvent *event) override;

private:
    ClipView *m_clip = nullptr;
    QScrollBar *m_vertical = nullptr;
    QScrollBar *m_horizontal = nullptr;
    bool m_hasVertical = true;
    bool m_hasHorizontal = false;
    bool m_reflecting = false;
    KnobStyle m_knobStyle = KnobStyle::Default;
};

}  // namespace platform::controls
