#pragma once

#include "library/browsers/VXImageView.h"

namespace platform::controls {
class ProgressIndicator;
}

// What the canvas shows while its theme loads: the package's preview over the whole canvas and,
// in its middle, a small panel with a spinner, until the holders show their own pictures. Clicks
// go through it to the canvas. It lies over the canvas wherever the canvas is laid out, and goes
// with it.
class LMLoadingView : public VXImageView {
    Q_OBJECT
public:
    LMLoadingView(QWidget *canvas, const QImage &preview);

    QWidget *spinnerPanel() const { return m_spinnerPanel; }
    platform::controls::ProgressIndicator *spinner() const { return m_spinner; }

    // Stops the spinner and takes the view away.
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_spinnerPanel;
    platform::controls::ProgressIndicator *m_spinner;
};
