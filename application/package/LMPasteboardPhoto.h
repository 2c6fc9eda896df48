#pragma once

#include "library/foundation/VXCachedImage.h"

#include <QString>
#include <QWidget>
#include <QStringList>

#include <optional>

namespace platform::appkit {
class Pasteboard;
}

// A photo handed over on a pasteboard, the clipboard's or a drag's: a file of the person's (the
// first, else the last of a file list, or a path given as plain text) or image data (PNG, JPEG,
// TIFF). Drops and the Paste command read it the same way.
struct LMPasteboardPhoto {
    VXCachedImage::Pointer image;
    // The file's path; for image data the name given to read().
    QString name;

    // The image data types, in the order they are tried.
    static const QStringList &imageDataTypes();

    // A regular file of the person's as a cached picture; none for anything else.
    static VXCachedImage::Pointer imageAtPath(const QString &path);

    // Whether the pasteboard seems to hold a photo, without reading any file.
    static bool mayHold(const platform::appkit::Pasteboard &data);

    // The photo, or none. A given file that holds no readable picture is reported to the person
    // in an alert over `window` (else the active window), and then `reported` is set.
    static std::optional<LMPasteboardPhoto> read(const platform::appkit::Pasteboard &data, const QString &nameForData,
                                                 bool *reported = nullptr, QWidget *window = nullptr);
};
