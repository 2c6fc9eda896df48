/*
 * Carries camera and orientation properties between image files and a QVariantMap, through Exiv2.
 * One constant table names each entry and its EXIF key: read() walks it and converts with
 * valueOf(), while embed() and exifSegment() walk it in storeFields() and convert back with
 * store(). The orientation stands both at the top of the map and in the TIFF dictionary; when
 * writing, the top one wins. The three entry points call initialiseExiv2() before they use Exiv2,
 * and turn its exceptions into a warning line and an empty or false result.
 */
#include "platform/imaging/ImageMetadata.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"
#include "platform/imaging/Exiv2Initialisation.h"

#include <exiv2/exiv2.hpp>

#include <QFile>

#include <exception>
#include <memory>

namespace platform::imaging {

namespace {

enum class Kind { Integer, Real, Text, RealList };

// `dictionary` is a reference because the loops tell the two dictionaries apart by address, not by
// text. A row must therefore name the ImageProperty constant itself; a copy of the TIFF string
// would be taken for the Exif one.
struct Field {
    const QString &dictionary;
    const char *name;
    const char *exifKey;
    Kind kind;
};

// One table for reading and writing, so both sides agree on every entry.
const Field fields[] = {
    {ImageProperty::tiffDictionary, "Orientation", "Exif.Image.Orientation", Kind::Integer},
    {ImageProperty::tiffDictionary, "Make", "Exif.Image.Make", Kind::Text},
    {ImageProperty::tiffDictionary, "Model", "Exif.Image.Model", Kind::Text},
    {ImageProperty::tiffDictionary, "Software", "Exif.Image.Software", Kind::Text},
    {ImageProperty::tiffDictionary, "DateTime", "Exif.Image.DateTime", Kind::Text},
    {ImageProperty::exifDictionary, "FocalLength", "Exif.Photo.FocalLength", Kind::Real},
    {ImageProperty::exifDictionary, "FocalLenIn35mmFilm", "Exif.Photo.FocalLengthIn35mmFilm", Kind::Integer},
    {ImageProperty::exifDictionary, "DateTimeOriginal", "Exif.Photo.DateTimeOriginal", Kind::Text},
    {ImageProperty::exifDictionary, "DateTimeDigitized", "Exif.Photo.DateTimeDigitized", Kind::Text},
    {ImageProperty::exifDictionary, "LensModel", "Exif.Photo.LensModel", Kind::Text},
    {ImageProperty::exifDictionary, "LensSpecification", "Exif.Photo.LensSpecification", Kind::RealList},
};

// The kind fixes the type callers find in the map: qlonglong, double, trimmed QString or a list of
// doubles. Integer and Real take the first component only.
QVariant valueOf(const Exiv2::Exifdatum &datum, Kind kind)
{
    switch (kind) {
    case Kind::Integer:
        return qlonglong(datum.toLong());
    case Kind::Real:
        return double(datum.toFloat());
    case Kind::Text:
        return QString::fromStdString(datum.toString()).trimmed();
    case Kind::RealList: {
        QVariantList values;
        for (long index = 0; index < long(datum.count()); ++index)
            values.append(double(datum.toFloat(index)));
        return values;
    }
    }
    return {};
}

// Thousandths keep the focal lengths and apertures cameras write.
Exiv2::Rational rationalOf(double number)
{
    // The cast truncates, so adding a half rounds to the nearest thousandth. This also absorbs the
    // float error from valueOf(): 2.8 read back as 2.79999995 gives 2800.49995, stored as
    // 2800/1000.
    return Exiv2::Rational(int32_t(number * 1000.0 + 0.5), 1000);
}

// Indexing by key adds the entry when it is missing and overwrites it otherwise.
void store(Exiv2::ExifData &exif, const Field &field, const QVariant &value)
{
    const std::string key = field.exifKey;
    switch (field.kind) {
    case Kind::Integer:
        // The type assigned decides the EXIF type written, here an unsigned short, so values must
        // lie within 0 to 65535.
        exif[key] = uint16_t(value.toUInt());
        break;
    case Kind::Real:
        exif[key] = rationalOf(value.toDouble());
        break;
    case Kind::RealList: {
        Exiv2::URationalValue list;
        for (const QVariant &number : value.toList())
            list.value_.push_back(rationalOf(number.toDouble()));
        // An empty list, or a value that is no list, leaves an entry already there as it was.
        if (!list.value_.empty())
            exif[key] = list;
        break;
    }
    case Kind::Text:
        exif[key] = value.toString().toStdString();
        break;
    }
}

}  // namespace

std::optional<QVariantMap> ImageMetadata::read(const QString &path)
{
    // Exiv2 opens the file by its path: a named pipe would stop it, a device never end.
    QString reason;
    if (!platform::foundation::RegularFile::isRegular(path, &reason)) {
        platform::foundation::Log::warning(QStringLiteral("Could not read the properties of %1: %2").arg(path, reason));
        return std::nullopt;
    }
    initialiseExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return std::nullopt;
        // Fills in the pixel size and the EXIF data used below, so it must come first.
        image->readMetadata();
        QVariantMap properties;
        if (image->pixelWidth() > 0) {
            properties.insert(ImageProperty::pixelWidth, qlonglong(image->pixelWidth()));
            properties.insert(ImageProperty::pixelHeight, qlonglong(image->pixelHeight()));
        }
        const Exiv2::ExifData &exif = image->exifData();
        // Index 0 collects the TIFF entries, index 1 the Exif ones.
        QVariantMap dictionaries[2];
        for (const Field &field : fields) {
            const auto found = exif.findKey(Exiv2::ExifKey(field.exifKey));
            // An entry without components counts as absent, since valueOf() reads the first one.
            if (found == exif.end() || found->count() == 0)
                continue;
            const bool isTiff = &field.dictionary == &ImageProperty::tiffDictionary;
            dictionaries[isTiff ? 0 : 1].insert(QString::fromLatin1(field.name), valueOf(*found, field.kind));
        }
        if (!dictionaries[0].isEmpty())
            properties.insert(ImageProperty::tiffDictionary, dictionaries[0]);
        if (!dictionaries[1].isEmpty())
            properties.insert(ImageProperty::exifDictionary, dictionaries[1]);
        // Repeated at the top for callers: a file with orientation 6 gives 6 both here and in the
        // TIFF dictionary.
        if (dictionaries[0].contains(ImageProperty::orientation))
            properties.insert(ImageProperty::orientation, dictionaries[0].value(ImageProperty::orientation));
        return properties;
    } catch (const std::exception &error) {
        platform::foundation::Log::warning(QStringLiteral("Could not read the properties of %1: %2")
                                               .arg(path, QString::fromLocal8Bit(error.what())));
        return std::nullopt;
    }
}

namespace {

// Sets the orientation and the "{TIFF}" and "{Exif}" entries of `properties` in `exif`.
void storeFields(Exiv2::ExifData &exif, const QVariantMap &properties)
{
    // A copy, so the top-level orientation can replace the dictionary's without touching the
    // caller's map: 1 at the top and 6 inside writes 1.
    QVariantMap tiff = properties.value(ImageProperty::tiffDictionary).toMap();
    if (properties.contains(ImageProperty::orientation))
        tiff.insert(ImageProperty::orientation, properties.value(ImageProperty::orientation));
    const QVariantMap exifEntries = properties.value(ImageProperty::exifDictionary).toMap();
    for (const Field &field : fields) {
        const QVariantMap &source = &field.dictionary == &ImageProperty::tiffDictionary ? tiff : exifEntries;
        const QString name = QString::fromLatin1(field.name);
        if (source.contains(name))
            store(exif, field, source.value(name));
    }
}

// Writes the orientation and the "{TIFF}" and "{Exif}" entries into the image's own data.
void storeProperties(Exiv2::Image &image, const QVariantMap &properties)
{
    // Setting the EXIF data replaces all of it, so the present entries are read first and those
    // the properties don't name are kept.
    image.readMetadata();
    Exiv2::ExifData exif = image.exifData();
    storeFields(exif, properties);
    image.setExifData(exif);
    image.writeMetadata();
}

void warnNotWritten(const std::exception &error)
{
    platform::foundation::Log::warning(
        QStringLiteral("Could not write image properties: %1").arg(QString::fromLocal8Bit(error.what())));
}

}  // namespace

// `encoded` is assigned only as the last step, so every earlier failure leaves it unchanged.
bool ImageMetadata::embed(QByteArray &encoded, const QVariantMap &properties)
{
    initialiseExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(encoded.constData()),
                                               long(encoded.size()));
        if (!image.get())
            return false;
        storeProperties(*image, properties);
        // The rewritten file lies in the image's own memory, not in `encoded`, and has to be read
        // back from there.
        Exiv2::BasicIo &io = image->io();
        if (io.open() != 0)
            return false;
        const Exiv2::DataBuf data = io.read(long(io.size()));
        io.close();
        if (data.size_ <= 0)
            return false;
        // Copies the bytes, which `data` frees on return.
        encoded = QByteArray(reinterpret_cast<const char *>(data.pData_), int(data.size_));
        return true;
    } catch (const std::exception &error) {
        warnNotWritten(error);
        return false;
    }
}

QByteArray ImageMetadata::exifSegment(const QVariantMap &properties)
{
    initialiseExiv2();
    try {
        // Starts empty, so the segment holds only what the properties name.
        Exiv2::ExifData exif;
        storeFields(exif, properties);
        Exiv2::Blob tiff;
        Exiv2::ExifParser::encode(tiff, Exiv2::littleEndian, exif);
        if (tiff.empty())
            return {};
        // An array rather than a string literal, so that sizeof counts exactly six bytes, both
        // zeros included. That leaves at most 65527 bytes for the TIFF structure under the limit
        // below.
        static const char header[] = {'E', 'x', 'i', 'f', 0, 0};
        QByteArray segment(header, sizeof header);
        segment.append(reinterpret_cast<const char *>(tiff.data()), qsizetype(tiff.size()));
        // A segment's length counts itself in two bytes.
        return segment.size() <= 65533 ? segment : QByteArray();
    } catch (const std::exception &error) {
        warnNotWritten(error);
        return {};
    }
}

}  // namespace platform::imaging
