#pragma once

#include <QRectF>
#include <QString>

namespace platform::appkit {

// A rectangle of a view whose entering, leaving and moving inside are reported to the view.
struct TrackingArea {
    enum Option {
        MouseEnteredAndExited = 0x01,
        MouseMoved = 0x02,
        ActiveInKeyWindow = 0x10,  // only while the view's window is the active one
        ActiveAlways = 0x20,
        AssumeInside = 0x100,      // the first move outside reports an exit even without an entry
        InVisibleRect = 0x200,     // the rectangle follows the view's bounds
    };
    Q_DECLARE_FLAGS(Options, Option)

    QRectF rect;
    Options options = Options(MouseEnteredAndExited) | ActiveInKeyWindow;
    // Given back in the events the area causes.
    QString name;
    // Where the pointer was at the last look.
    bool inside = false;
};
// Beside the options, where argument-dependent lookup finds the operators even from a namespace
// that declares operators of its own.
Q_DECLARE_OPERATORS_FOR_FLAGS(TrackingArea::Options)

}  // namespace platform::appkit
