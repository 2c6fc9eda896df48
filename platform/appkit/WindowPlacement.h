#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace platform::appkit {

// Puts the program's windows on the screen. A named window (its object name) opens where it
// stood when it was last hidden, kept in the user defaults under frameKey(); a window shown for
// the first time that nobody placed (none, or the origin) opens centred over the active window
// (else on its screen); a window opening where another of its name stands (a second document)
// steps aside; and every window, frame and title bar included, lies wholly inside the screen's
// available area, shrunk when it is larger, its least size too. Dialogs keep Qt's place over their parent (centred on it), moved
// inside the screen when needed; pop-ups, tool tips and frameless windows place themselves. Main thread only.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application while it lives.
    explicit WindowPlacement(QObject *parent = nullptr);
    ~WindowPlacement() override;

    static QString frameKey(const QString &windowName) { return QStringLiteral("WindowFrame ") + windowName; }

    // The window's inner frame moved inside `available` with its decoration around it: shrunk to
    // fit, then moved by as little as needed.
    static QRect frameInside(const QRect &frame, const QMargins &decoration, const QRect &available);
    // The inner frame of that size centred on `centre` (else on `available`), decoration
    // included, moved inside `available`.
    static QRect frameCentred(const QSize &size, const QMargins &decoration, const QRect &available,
                              std::optional<QPoint> centre = std::nullopt);
    // The frame moved down and right by `step` until no other frame starts where it does.
    static QRect frameBesideOthers(const QRect &frame, const QList<QRect> &others, int step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(QWidget *window);
    // Where the window stands, moved inside its screen.
    QRect frameOnScreen(const QWidget *window) const;
    // Gives the window its frame and checks the window manager's first moves once more.
    void setPlacedFrame(QWidget *window, const QRect &frame);
    void keepInside(QWidget *window);
    // The window manager's decoration once seen, until then an assumed one.
    QMargins decoration() const;
    static void saveFrame(QWidget *window);

    // Windows shown a moment ago: the window manager's first moves, which add the title bar,
    // are checked once more.
    QHash<QWidget *, QElapsedTimer> m_justShown;
    // Where each of those was put: a window that the window manager placed itself as it mapped
    // it, before it saw the place given, is moved there again, unless the program moved it since.
    QHash<QWidget *, QRect> m_placedAt;
    QMargins m_knownDecoration;
};

}  // namespace platform::appkit
