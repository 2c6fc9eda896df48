#pragma once

#include <QString>

class QStorageInfo;

namespace platform::appkit {

// A volume as the person knows it: by its label, else by the folder it is mounted on; the root
// volume is "the system disk".
QString volumeName(const QStorageInfo &volume);

}  // namespace platform::appkit
