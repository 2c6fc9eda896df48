#pragma once

#include <exiv2/exiv2.hpp>

#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>

namespace testsupport {

// What a camera writes into a photo: its model, the real focal length and the 35 mm equivalent
// in millimetres, and the EXIF orientation. Zero or empty leaves an entry out.
struct CameraEntries {
    QString model;
    double focalLength = 0;
    int focalLengthIn35mm = 0;
    int orientation = 0;
};

// Copies a real photo and writes the camera's entries into the copy with Exiv2, as a camera
// leaves them; false when the copy or the writing fails.
inline bool writeCameraPhoto(const QString &photo, const QString &target, const CameraEntries &entries)
{
    QFile::remove(target);
    if (!QFile::copy(photo, target) || !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(target).toStdString());
        image->readMetadata();
        Exiv2::ExifData &exif = image->exifData();
        if (!entries.model.isEmpty())
            exif["Exif.Image.Model"] = entries.model.toStdString();
        if (entries.focalLength > 0)
            exif["Exif.Photo.FocalLength"] = Exiv2::URational(uint32_t(std::lround(entries.focalLength * 10)), 10);
        if (entries.focalLengthIn35mm > 0)
            exif["Exif.Photo.FocalLengthIn35mmFilm"] = uint16_t(entries.focalLengthIn35mm);
        if (entries.orientation > 0)
            exif["Exif.Image.Orientation"] = uint16_t(entries.orientation);
        image->writeMetadata();
        return true;
    } catch (const Exiv2::Error &) {
        return false;
    }
}

}  // namespace testsupport
