#pragma once

#include "Tessarine/foundation/WeakInterface.h"
#include "Tessarine/views/VXSectionIndexViewDelegate.h"

#include "platform/appkit/TextAttributes.h"
#include "platform/appkit/View.h"

#include <QColor>
#include <QFont>
#include <QStringList>

namespace Tessarine {

// A narrow strip listing section titles over a rounded, lightly tinted background; a single
// click tells the delegate which title lies under the pointer. Changing a field neither redraws
// nor re-measures: the owner does both after changing titles, font or sizes.
class VXSectionIndexView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(double gutter READ gutter WRITE setGutter)
    Q_PROPERTY(double width READ stripWidth WRITE setStripWidth)
public:
    explicit VXSectionIndexView(QWidget *parent = nullptr);

    // Space between titles in the natural height.
    double gutter() const { return m_gutter; }
    void setGutter(double gutter) { m_gutter = gutter; }
    // The natural width, the width of every title and twice the background's corner radius.
    double stripWidth() const { return m_width; }
    void setStripWidth(double width) { m_width = width; }
    QFont titleFont() const { return m_font; }
    void setTitleFont(const QFont &font) { m_font = font; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    QStringList sectionIndexTitles() const { return m_titles; }
    void setSectionIndexTitles(const QStringList &titles) { m_titles = titles; }
    VXSectionIndexViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXSectionIndexViewDelegate *delegate) { m_delegate = delegate; }

    platform::appkit::TextAttributes titleAttributes() const;
    // The line height of the titles' font.
    double lineHeight() const;
    QSizeF intrinsicContentSize() const override;
    // Where title `index` (0 at the top) is drawn, in view coordinates.
    QRectF titleRect(int index) const;
    // The title drawn under a point at this distance from the top edge, or -1 for none.
    int titleIndexAt(double y) const;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    double step() const;

    double m_gutter = 13;
    double m_width = 22;
    QFont m_font;
    QColor m_color;
    QStringList m_titles;
    WeakInterface<VXSectionIndexViewDelegate> m_delegate;
};

}  // namespace Tessarine
