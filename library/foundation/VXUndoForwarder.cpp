#include "library/foundation/VXUndoForwarder.h"

#include "library/foundation/VXKeyValueCoding.h"
#include "platform/foundation/Log.h"

using platform::foundation::Log;

VXUndoForwarder &VXUndoForwarder::sharedForwarder()
{
    static VXUndoForwarder forwarder;
    return forwarder;
}

void VXUndoForwarder::performKeyValueUndo(const Record &record) const
{
    QObject *object = record.obj.data();
    if (!object)
        return;
    auto *coding = dynamic_cast<VXKeyValueCoding *>(object);
    if (!coding) {
        Log::warning(QStringLiteral("%1 cannot set values by key; undo of '%2' ignored")
                         .arg(QString::fromLatin1(object->metaObject()->className()), record.key));
        return;
    }
    coding->setValue(record.key, record.val);
}
