#include "library/browsers/VXOverlayScrollView.h"

#include "platform/controls/ClipView.h"

#include <QScrollBar>

VXOverlayScrollView::VXOverlayScrollView(QWidget *parent)
    : ScrollView(parent)
{
    // The base laid itself out before this class's layout was in place.
    tile();
}

void VXOverlayScrollView::tile()
{
    ScrollView::tile();
    contentView()->setGeometry(rect());
    verticalScroller()->raise();
    horizontalScroller()->raise();
    setKnobStyle(verticalScroller(), scrollerKnobStyle() == KnobStyle::Light ? KnobStyle::Light : KnobStyle::Dark);
    reflectScrolledClipView();
}
