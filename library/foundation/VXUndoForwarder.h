#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

// Plays back a stored key-value change: sets the recorded value for the key on the recorded
// object through its ordinary setter, which registers the opposite step again (that is how redo
// works). The object is held weakly: a step whose object has gone does nothing. Stateless; one
// shared instance.
class VXUndoForwarder {
public:
    // The undo record: the object, the value to restore and the key.
    struct Record {
        QPointer<QObject> obj;
        QVariant val;
        QString key;
    };

    static VXUndoForwarder &sharedForwarder();

    // The object must be a VXKeyValueCoding; one that is not is logged and left alone.
    void performKeyValueUndo(const Record &record) const;

private:
    VXUndoForwarder() = default;
};
