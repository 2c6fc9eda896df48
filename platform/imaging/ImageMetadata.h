#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace platform::imaging {

// Image properties as a dictionary: "Orientation", "PixelWidth" and "PixelHeight" at the top,
// camera and file entries in the "{TIFF}" sub-dictionary ("Orientation", "Make", "Model",
// "Software", "DateTime") and exposure entries in "{Exif}" ("FocalLength", "FocalLenIn35mmFilm",
// "DateTimeOriginal", "DateTimeDigitized", "LensModel", and the lens range under the EXIF tag's
// own name: the shortest and longest focal length and their widest apertures, four numbers).
// Entries the file lacks are absent.
namespace ImageProperty {
inline const QString orientation = QStringLiteral("Orientation");
inline const QString pixelWidth = QStringLiteral("PixelWidth");
inline const QString pixelHeight = QStringLiteral("PixelHeight");
inline const QString tiffDictionary = QStringLiteral("{TIFF}");
inline const QString exifDictionary = QStringLiteral("{Exif}");
inline const QString software = QStringLiteral("Software");
inline const QString model = QStringLiteral("Model");
inline const QString focalLength = QStringLiteral("FocalLength");
inline const QString focalLengthIn35mmFilm = QStringLiteral("FocalLenIn35mmFilm");
// EXIF tag 0xA432 under its own name: the lens's focal length and aperture range.
inline const QString lensRange = QStringLiteral("LensSpecification");
}  // namespace ImageProperty

class ImageMetadata {
public:
    ImageMetadata() = delete;

    // The properties of the file's first image; none when the file cannot be read as an image.
    static std::optional<QVariantMap> read(const QString &path);

    // Puts the orientation and the "{TIFF}" and "{Exif}" entries of `properties` into encoded
    // JPEG or PNG data; false, with the data unchanged, when that fails.
    static bool embed(QByteArray &encoded, const QVariantMap &properties);
    // The orientation and the "{TIFF}" and "{Exif}" entries of `properties` as the body of a
    // JPEG file's EXIF segment ("Exif" and its TIFF structure), for a writer that puts it in the
    // file as it writes it; empty when it cannot be made.
    static QByteArray exifSegment(const QVariantMap &properties);
};

}  // namespace platform::imaging
