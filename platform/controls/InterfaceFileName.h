#pragma once

#include <QString>

struct QMetaObject;

namespace platform::foundation {
class Bundle;
}

namespace platform::controls {

// The interface file a controller loads when none was named: the file named after the
// controller's own class (without namespace), else after the nearest base class that has one,
// looking in the class's bundle and then the main bundle. The search stops at `stop`, whose own
// name is the answer when no class on the way has a file.
QString interfaceFileName(const QMetaObject *controllerClass, const QMetaObject *stop,
                          const foundation::Bundle *classBundle);
// "platform::controls::ViewController" → "ViewController".
QString unqualifiedClassName(const QMetaObject *metaObject);

}  // namespace platform::controls
