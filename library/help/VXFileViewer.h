#pragma once

#include <QString>

// Shows a file selected in the desktop's file manager, through the file managers' shared
// session-bus call; where no file manager answers it, the file's folder is opened instead.
// Answers whether anything was shown.
bool VXRevealInFileViewer(const QString &path);
