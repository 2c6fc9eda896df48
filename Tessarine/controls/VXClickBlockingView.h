#pragma once

#include "platform/appkit/View.h"

namespace Tessarine {

// Keeps clicks from its subviews (blockSubViews: the view itself takes them) and from the views
// behind it (blockSuperView: presses, moves and releases end here).
class VXClickBlockingView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool blockSubViews READ blockSubViews WRITE setBlockSubViews)
    Q_PROPERTY(bool blockSuperView READ blockSuperView WRITE setBlockSuperView)
public:
    explicit VXClickBlockingView(QWidget *parent = nullptr) : View(parent) {}

    bool blockSubViews() const { return m_blockSubViews; }
    void setBlockSubViews(bool block);
    bool blockSuperView() const { return m_blockSuperView; }
    void setBlockSuperView(bool block) { m_blockSuperView = block; }

    QWidget *hitTest(const QPointF &point) override;

protected:
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    // Qt gives a press to the deepest widget under it: subviews let presses through to this view
    // while they are blocked.
    void updateSubviewBlocking(QObject *child) const;

    bool m_blockSubViews = false;
    bool m_blockSuperView = true;
};

}  // namespace Tessarine
