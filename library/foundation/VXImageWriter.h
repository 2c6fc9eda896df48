#pragma once

#include "platform/imaging/Image.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The writers every image of the program goes through on its way to disk, and free file names.
// JPEG or PNG is chosen from the file name ("photo.JPG", "x.jpeg" → JPEG; a name containing
// "png" → PNG) and, when the name says neither, from the image's alpha channel, replacing the
// extension with "png" or "jpg". Files are written atomically; a failed write is shown to the
// person in an alert and answered with false, unless the caller takes the failure's text to
// report it itself (a save tells the person once, of the document).
class VXImageWriter {
public:
    VXImageWriter() = delete;

    // Encodes with the properties embedded (orientation, "{TIFF}" software text, ...). The
    // parent folder is not created.
    static bool saveCGImage(const QImage &image, const QString &path, const std::optional<QVariantMap> &metadata);
    // Creates the parent folder when missing and encodes with default settings.
    static bool saveBitmapRep(const QImage &bitmap, const QString &path);
    // The widest representation (the first on ties) through saveBitmapRep().
    static bool saveImage(const QList<QImage> &representations, const QString &path);
    static bool saveImage(const QImage &image, const QString &path);
    // The recipe rendered over its extent, through saveBitmapRep().
    static bool saveCIImage(const platform::imaging::Image &image, const QString &path);
    // saveImage() and saveCIImage() that put why a write failed into `failure` instead of an alert.
    static bool saveImage(const QImage &image, const QString &path, QString *failure);
    static bool saveCIImage(const platform::imaging::Image &image, const QString &path, QString *failure);

    // An image that could not be written at the path, for the reason: told to the caller when it
    // takes the failure's text, else to the person in an alert.
    static void reportWriteFailure(const QString &path, const QString &reason, QString *failure);

    // Creates the folder with its parents when nothing stands at the path; failures are logged.
    static void createPathIfMissing(const QString &path);

    // A path in the folder where nothing exists: the name (default "Image.jpg"), else
    // "<base> 1.<ext>", "<base> 2.<ext>", ... ("<base> 1" for a name without extension).
    static QString uniqueFileURL(const std::optional<QString> &fileName, const QString &folder);

    // Saves the image to a new temporary file registered with the shared temporary-file
    // registry: the name inside a new private folder, or a random name when none is given, with
    // ".jpg" appended unless the name already ends in ".jpg" or ".png". None when the image could
    // not be written.
    static std::optional<QString> tempFileForImage(const QImage &image, const std::optional<QString> &name);

    // Where saveCGImage() or saveBitmapRep() puts an image: the path itself, or the path with the
    // extension replaced when the name named no type.
    static QString destinationPath(const QString &path, bool hasAlpha);
};
