#pragma once

#include <QString>
#include <QVariant>

// An object whose properties can be set by key, as undo and bindings set them. Setting goes
// through the object's ordinary setter, so whatever the setter does (registering the opposite
// undo step, redrawing) happens as when the user makes the change. An unknown key is logged and
// ignored by the implementer.
class VXKeyValueCoding {
public:
    virtual ~VXKeyValueCoding() = default;

    virtual void setValue(const QString &key, const QVariant &value) = 0;
};
