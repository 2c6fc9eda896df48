#pragma once

#include <QString>

namespace Tessarine {

// Whether the desktop has a program registered for addresses of the scheme ("addressbook"), so
// that opening one does something. Asks the desktop's own registry, without a shell.
bool hasSchemeHandler(const QString &scheme);

}  // namespace Tessarine
