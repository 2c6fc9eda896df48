#pragma once

#include "platform/foundation/UndoManager.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Tessarine {

// The target of undo steps that are callbacks: a step registered through undoBlock() runs its
// stored callback once each time the undo manager plays it. The fields for collecting one
// gesture's changes are kept for the forwarder's owner; the forwarder itself does not use them.
class VXUndoForwarder {
public:
    // An undo action name with its callback, fixed at creation.
    class StoredUndo {
    public:
        StoredUndo() = delete;
        StoredUndo(QString name, std::function<void()> block) : m_name(std::move(name)), m_block(std::move(block)) {}
        const QString& name() const { return m_name; }
        const std::function<void()>& block() const { return m_block; }

    private:
        QString m_name;
        std::function<void()> m_block;
    };

    VXUndoForwarder() = default;
    VXUndoForwarder(const VXUndoForwarder&) = delete;
    VXUndoForwarder& operator=(const VXUndoForwarder&) = delete;
    ~VXUndoForwarder();

    // Runs the stored callback once.
    void undoBlock(const StoredUndo& storedUndo) const;
    // Registers a step with this forwarder as target that runs undoBlock() with the stored undo,
    // named after it, in the forwarder's undo manager; nothing without one.
    void registerUndo(std::shared_ptr<const StoredUndo> storedUndo) const;

    QPointer<platform::foundation::UndoManager> undoManager;
    bool isEnabled = false;
    // Tokens of event monitors; removing them from the event system is the owner's task.
    std::shared_ptr<void> localMouseMonitor;
    std::shared_ptr<void> globalMouseMonitor;
    std::shared_ptr<void> localKeyboardMonitor;
    QStringList alreadySetActions;
    std::vector<std::shared_ptr<const StoredUndo>> storedUndos;
    QSet<QString> activeEvents;
};

}  // namespace Tessarine
