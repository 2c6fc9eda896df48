#pragma once

#include "library/interface/VXWindowController.h"

#include "library/browsers/VXImageView.h"
#include "library/controls/VXLabel.h"

#include <QLabel>
#include <QPointer>

// A floating panel laid exactly over a view (an information button), repeating the view's
// place and adding a title and a description under it; moving the pointer out of the panel's
// tracked area closes it. The window comes from the interface file named after the class.
class VXHoverWindowController : public VXWindowController {
    Q_OBJECT
public:
    explicit VXHoverWindowController(QObject *parent = nullptr);
    ~VXHoverWindowController() override;

    // Shows the panel over the view, or only moves and resizes it when it is already shown.
    void showWindow(QObject *sender, QWidget *view);
    void close(QObject *sender);
    // The height the description needs at 200 points, plus the title, the gaps and the image.
    void shrinkToFit();
    void updateTrackingArea();

    // Load the window first; none when it cannot be loaded.
    VXLabel *titleTF();
    VXLabel *descriptionTF();
    // Shows the picture of the view the panel lies over.
    VXImageView *imageView() const { return m_imageView; }
    QWidget *trackView() const { return m_trackView; }
    bool isTracking() const { return m_tracking; }

    void mouseExited();

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<VXImageView> m_imageView;
    QPointer<QWidget> m_trackView;
    QPointer<VXLabel> m_titleTF;
    QPointer<VXLabel> m_descriptionTF;
    bool m_tracking = false;
};
