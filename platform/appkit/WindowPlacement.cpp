#include "platform/appkit/WindowPlacement.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace platform::appkit {

using foundation::UserDefaults;

namespace {

// A window manager's title bar and borders, until the first framed window tells the real ones.
const QMargins assumedDecoration(4, 30, 4, 4);
// Set on a window once placed: shown again, it stays where it was.
const char *const placedProperty = "placedOnScreen";
// How long after showing a window the window manager's moves are still checked.
constexpr qint64 settlingMilliseconds = 2000;

bool isPlacedHere(const QWidget *widget)
{
    if (!widget->isWindow() || widget->windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

QString frameText(const QRect &frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> savedFrame(const QString &name)
{
    const QStringList parts = UserDefaults::standard().stringForKey(WindowPlacement::frameKey(name)).split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int index = 0; index < 4; ++index) {
        bool ok = false;
        values[index] = parts[index].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QScreen *screenFor(const QRect &frame)
{
    if (QScreen *screen = QGuiApplication::screenAt(frame.center()))
        return screen;
    return QGuiApplication::primaryScreen();
}

QScreen *screenForNewWindow()
{
    if (QWidget *active = QApplication::activeWindow(); active && active->screen())
        return active->screen();
    return QGuiApplication::primaryScreen();
}

}  // namespace

WindowPlacement::WindowPlacement(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

WindowPlacement::~WindowPlacement()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

QRect WindowPlacement::frameInside(const QRect &frame, const QMargins &decoration, const QRect &available)
{
    const QRect room = available.marginsRemoved(decoration);
    if (room.isEmpty())
        return frame;
    QRect placed(frame.topLeft(), frame.size().boundedTo(room.size()));
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() - placed.height() + 1));
    return placed;
}

QRect WindowPlacement::frameCentred(const QSize &size, const QMargins &decoration, const QRect &available,
                                    std::optional<QPoint> centre)
{
    QRect outer(QPoint(), size.grownBy(decoration));
    outer.moveCenter(centre.value_or(available.center()));
    return frameInside(outer.marginsRemoved(decoration), decoration, available);
}

QRect WindowPlacement::frameBesideOthers(const QRect &frame, const QList<QRect> &others, int step)
{
    QRect placed = frame;
    // Bounded by the number of others: each can stand in the way once.
    for (qsizetype tries = 0; tries <= others.size(); ++tries) {
        const bool covered = std::any_of(others.begin(), others.end(), [&placed](const QRect &other) {
            return (other.topLeft() - placed.topLeft()).manhattanLength() < 4;
        });
        if (!covered)
            break;
        placed.translate(step, step);
    }
    return placed;
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize)
        return false;
    auto *window = qobject_cast<QWidget *>(watched);
    if (!window || !isPlacedHere(window))
        return false;
    switch (type) {
    case QEvent::Show:
        if (!window->isMinimized() && !window->isMaximized() && !window->isFullScreen())
            place(window);
        break;
    case QEvent::Hide:
        m_justShown.remove(window);
        m_placedAt.remove(window);
        saveFrame(window);
        break;
    default:
        if (auto shown = m_justShown.find(window); shown != m_justShown.end()) {
            if (shown->elapsed() > settlingMilliseconds) {
                m_justShown.erase(shown);
                m_placedAt.remove(window);
            } else if (type == QEvent::Move && !event->spontaneous()) {
                // Moved by the program itself: that place stands.
                m_placedAt.remove(window);
                keepInside(window);
            } else if (const auto placed = m_placedAt.constFind(window);
                       type == QEvent::Move && placed != m_placedAt.cend() && window->geometry().topLeft() != placed->topLeft()) {
                window->setGeometry(*placed);
            } else {
                keepInside(window);
            }
        }
        break;
    }
    return false;
}

void WindowPlacement::place(QWidget *window)
{
    // A dialog takes its place over its parent in its own show event, which comes after this
    // one: moved here first, it would stay in the screen's corner. It is kept inside once there.
    if (qobject_cast<QDialog *>(window) && !window->testAttribute(Qt::WA_Moved)) {
        QMetaObject::invokeMethod(
            this,
            [this, dialog = QPointer<QWidget>(window)] {
                if (dialog && dialog->isVisible())
                    setPlacedFrame(dialog, frameOnScreen(dialog));
            },
            Qt::QueuedConnection);
        return;
    }
    const bool isDialog = qobject_cast<QDialog *>(window) || window->windowType() != Qt::Window;
    const std::optional<QRect> saved =
        window->objectName().isEmpty() || isDialog ? std::nullopt : savedFrame(window->objectName());
    if (saved) {
        setPlacedFrame(window, frameInside(*saved, decoration(), screenFor(*saved)->availableGeometry()));
    } else if (!isDialog && !window->property(placedProperty).toBool()
               && (!window->testAttribute(Qt::WA_Moved) || window->pos() == QPoint(0, 0))) {
        // Over the window it was opened from (Preferences over its document), else the screen.
        const QWidget *from = QApplication::activeWindow();
        const QRect available = screenForNewWindow()->availableGeometry();
        const QPoint centre = from && from != window && from->isVisible() && from->screen() == screenForNewWindow()
            ? from->frameGeometry().center()
            : available.center();
        setPlacedFrame(window, frameCentred(window->size(), decoration(), available, centre));
    } else {
        setPlacedFrame(window, frameOnScreen(window));
    }
}

QMargins WindowPlacement::decoration() const
{
    return m_knownDecoration.isNull() ? assumedDecoration : m_knownDecoration;
}

QRect WindowPlacement::frameOnScreen(const QWidget *window) const
{
    return frameInside(window->geometry(), decoration(), screenFor(window->geometry())->availableGeometry());
}

void WindowPlacement::setPlacedFrame(QWidget *window, const QRect &frame)
{
    // A window of the same kind already standing there (a second document): this one steps
    // aside, by a title bar's height, as far as the screen allows.
    QList<QRect> others;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !window->objectName().isEmpty()
            && other->objectName() == window->objectName())
            others.append(other->geometry());
    }
    const QRect available = screenFor(frame)->availableGeometry();
    QRect placed = frameBesideOthers(frame, others, decoration().top());
    if (placed != frame && !available.contains(placed.marginsAdded(decoration())))
        placed = frameBesideOthers(QRect(available.marginsRemoved(decoration()).topLeft(), frame.size()), others,
                                   decoration().top());
    placed = frameInside(placed, decoration(), available);
    // A window whose least size is larger than the screen could not be fitted whole otherwise.
    const QSize room = available.marginsRemoved(decoration()).size();
    if (!room.isEmpty() && (window->minimumWidth() > room.width() || window->minimumHeight() > room.height()))
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    window->setGeometry(placed);
    window->setProperty(placedProperty, true);
    m_justShown[window].start();
    m_placedAt[window] = placed;
}

void WindowPlacement::keepInside(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins decoration(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                              frame.bottom() - inner.bottom());
    if (decoration.isNull())
        return;
    m_knownDecoration = decoration;
    const QRect placed = frameInside(inner, decoration, screenFor(frame)->availableGeometry());
    if (placed != inner) {
        window->setGeometry(placed);
        if (m_placedAt.contains(window))
            m_placedAt[window] = placed;
    }
}

void WindowPlacement::saveFrame(QWidget *window)
{
    if (window->objectName().isEmpty() || window->windowType() != Qt::Window || qobject_cast<QDialog *>(window))
        return;
    if (window->isMinimized() || window->isMaximized() || window->isFullScreen())
        return;
    UserDefaults::standard().setObject(frameText(window->geometry()), frameKey(window->objectName()));
}

}  // namespace platform::appkit
