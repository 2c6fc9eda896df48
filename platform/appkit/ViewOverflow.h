#pragma once

#include <QMargins>
#include <QWidget>

namespace platform::appkit {

class View;

// What a view's layer tree draws beyond the view's bounds (a layer grown by its transform, say),
// which the view itself cannot show: a sibling just above the view, as large as the view and its
// margins, that draws the same tree outside the view's rectangle and lets every mouse event
// through. It follows the view's place, size, visibility and parent.
class ViewOverflow : public QWidget {
    Q_OBJECT
public:
    ViewOverflow(View &view, const QMargins &margins);
    ~ViewOverflow() override;

    QMargins margins() const { return m_margins; }
    void setMargins(const QMargins &margins);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    View &m_view;
    QMargins m_margins;
    int m_frameObserver = 0;
};

}  // namespace platform::appkit
