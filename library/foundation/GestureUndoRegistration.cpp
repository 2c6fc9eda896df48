#include "library/foundation/GestureUndoRegistration.h"

#include "library/foundation/VXUndoForwarder.h"
#include "library/resources/LocalizedText.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/foundation/NotificationCenter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>

#include <memory>

using platform::appkit::EventMonitor;
using platform::foundation::NotificationCenter;
using platform::foundation::UndoManager;

namespace {

class Gesture {
public:
    static Gesture &shared()
    {
        static Gesture gesture;
        return gesture;
    }

    bool isRunningFor(const QObject *target) const { return m_running && m_target == target; }
    bool hasKey(const QString &key) const { return m_keys.contains(key); }
    bool isRecording() const { return m_localMonitor || m_globalMonitor; }

    void start(QObject *target)
    {
        end();
        m_running = true;
        m_target = target;
    }
    void addKey(const QString &key) { m_keys.append(key); }

    void watchForTheEnd()
    {
        if (isRecording())
            return;
        m_localMonitor = EventMonitor::addLocalMonitor({QEvent::MouseButtonPress, QEvent::MouseButtonRelease},
                                                       [this](QEvent *event) {
                                                           if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                                                               end();
                                                       });
        m_globalMonitor = EventMonitor::addGlobalMonitor([this](QEvent *) { end(); });
    }

    void end()
    {
        // Reset after moving out: the monitor being removed may be the one running this.
        std::unique_ptr<EventMonitor> local = std::move(m_localMonitor);
        std::unique_ptr<EventMonitor> global = std::move(m_globalMonitor);
        m_running = false;
        m_target = nullptr;
        m_keys.clear();
    }

private:
    Gesture()
    {
        // An undo or redo anywhere ends the gesture: later changes must not fold into a step
        // that is no longer on the undo stack.
        NotificationCenter &centre = NotificationCenter::defaultCenter();
        for (const QString &name : {UndoManager::didUndoChangeNotification, UndoManager::didRedoChangeNotification})
            centre.addObserver(name, {}, [this](const auto &) { end(); });
    }

    bool m_running = false;
    QPointer<QObject> m_target;
    QStringList m_keys;
    std::unique_ptr<EventMonitor> m_localMonitor;
    std::unique_ptr<EventMonitor> m_globalMonitor;
};

bool isLeftButtonDown()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
           && (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

void registerStep(UndoManager &undoManager, QObject *target, const QVariant &value, const QString &key)
{
    VXUndoForwarder::Record record{target, value, key};
    QVXExtension::registerKeyUndoWithTarget(undoManager, target, key,
                                            [record] { VXUndoForwarder::sharedForwarder().performKeyValueUndo(record); });
}

}  // namespace

namespace QVXExtension {

bool registerMouseAwareUndoWithTarget(UndoManager &undoManager, QObject *target, const QVariant &value,
                                      const QString &key, bool gesture)
{
    Gesture &current = Gesture::shared();
    if (undoManager.isUndoing() || undoManager.isRedoing()) {
        current.end();
        registerStep(undoManager, target, value, key);
        return true;
    }
    const bool absorbed = current.isRunningFor(target) && current.hasKey(key);
    if (!absorbed) {
        if (!current.isRunningFor(target))
            current.start(target);
        current.addKey(key);
        registerStep(undoManager, target, value, key);
    }
    if (isLeftButtonDown())
        current.watchForTheEnd();
    else if (!gesture)
        current.end();
    return !absorbed;
}

void gestureEndedFor(const QObject *object)
{
    Gesture &current = Gesture::shared();
    if (object && current.isRunningFor(object))
        current.end();
}

void registerKeyUndoWithTarget(UndoManager &undoManager, const void *target, const QString &key, std::function<void()> action)
{
    undoManager.registerUndo(target, std::move(action));
    // Named after registering: the step opens the event's group, and naming first would rename
    // the previous step instead.
    const QString current = undoManager.isUndoing() ? undoManager.redoActionName() : undoManager.undoActionName();
    if (current.isEmpty())
        undoManager.setActionName(localized(key));
}

void registerUndoWithTarget(UndoManager &undoManager, const void *target, const QString &selectorName,
                            std::function<void()> action)
{
    undoManager.registerUndo(target, std::move(action));
    undoManager.setActionName(localized(selectorName));
}

bool recordingInProgress()
{
    return Gesture::shared().isRecording();
}

}  // namespace QVXExtension
