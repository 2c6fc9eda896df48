#pragma once

#include "library/controls/VXLine.h"

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

#include <QList>
#include <QPen>

// The overlay that draws snap guides: each line is stroked, in order, from its fractional ends
// scaled to the overlay's current size, with one shared pen (the line prototype: width, dashes,
// caps) and the overlay's colour. The shared overlay lives for the whole program and is moved by
// its users into whichever view is being guided.
class VXLineView : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VXLineView(QWidget *parent = nullptr);

    // Made on first request with a zero frame, following its superview's size, dashed 4 on and
    // 1 off, in blue; never released.
    static VXLineView *sharedLineSnapView();

    // Answers the new line's index.
    int addLine(const VXLine &line);
    // Indexes at or beyond the count are ignored.
    void removeLineAtIndex(int index);
    void removeAllLines();
    const QList<VXLine> &lines() const { return m_lines; }

    const QPen &linePrototype() const { return m_linePrototype; }
    // No pen gives a plain solid one, 1 point wide.
    void setLinePrototype(const std::optional<QPen> &prototype);
    const platform::foundation::Color &color() const { return m_color; }
    // With no colour the lines take the drawing's current pen colour (black here).
    void setColor(const platform::foundation::Color &color);

    // The line's ends in view coordinates (y up from the bottom edge, as the fractions are given).
    QLineF lineInBounds(const VXLine &line) const;

    // Flexible width and height: the view grows and shrinks with its superview.
    bool followsSuperviewSize() const { return m_followsSuperview; }
    void setFollowsSuperviewSize(bool follows);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<VXLine> m_lines;
    QPen m_linePrototype;
    platform::foundation::Color m_color;
    bool m_followsSuperview = false;
    QPointer<QWidget> m_watchedParent;
};
