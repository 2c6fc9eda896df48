#pragma once

#include <QWidget>

namespace platform::controls {

// A ring just inside the edge of a control whose style shows no keyboard of its own (a text view,
// a scrolling area): a surface laid over the control, which lets every press through. Shown while
// the control has the keyboard.
class KeyboardRing : public QWidget {
public:
    // Shows or hides the ring of the control, made on first use.
    static void showOn(QWidget *control, bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardRing(QWidget *control);
};

}  // namespace platform::controls
