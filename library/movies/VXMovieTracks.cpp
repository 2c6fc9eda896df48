/*
 * Finds the 'moov' box by hopping from one top-level box of the file to the next, reads that box
 * into memory and parses it there. boxesIn cuts a byte range into boxes, child and descendant walk
 * down by type, and readTrack turns each 'trak' box into a Track. Offsets count from the start of
 * the bytes read, not of the file. Absent boxes leave the defaults in place, so a sparse movie
 * still gives a result; readFile gives none when the file can't be opened or no usable 'moov' is
 * found.
 */
#include "library/movies/VXMovieTracks.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>

namespace {

// Packs four characters with the first in the highest byte, as bigEndian reads them from a file:
// "moov" becomes 0x6D6F6F76. Taking an array instead of a pointer keeps zero bytes inside the
// text.
constexpr quint32 code(const char (&text)[5])
{
    return (quint32(quint8(text[0])) << 24) | (quint32(quint8(text[1])) << 16) | (quint32(quint8(text[2])) << 8) | quint32(quint8(text[3]));
}

// Movies small enough to read whole; the header boxes of a larger one are read box by box.
constexpr qint64 maximumBoxRead = 64 * 1024 * 1024;

// Reads an unsigned number of up to eight bytes, most significant first: 00 00 02 58 gives 600. A
// read that would leave the bytes gives 0, so callers can use fixed offsets in short boxes and
// treat 0 as absent.
quint64 bigEndian(const QByteArray &bytes, qsizetype at, int size)
{
    if (at < 0 || at + size > bytes.size())
        return 0;
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

struct Box {
    quint32 type = 0;
    qsizetype payload = 0;  // offset of the content within the parent's bytes
    qsizetype end = 0;
};

// The boxes inside bytes[from, to), in order; stops at the first one that does not fit.
QList<Box> boxesIn(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    QList<Box> boxes;
    qsizetype at = from;
    while (at + 8 <= to) {
        quint64 size = bigEndian(bytes, at, 4);
        Box box;
        box.type = quint32(bigEndian(bytes, at + 4, 4));
        box.payload = at + 8;
        // A size of 1 means that a 64-bit size follows the type, which makes the header 16 bytes
        // long; 0 means that the box runs to the end of its parent.
        if (size == 1) {
            size = bigEndian(bytes, at + 8, 8);
            box.payload = at + 16;
        } else if (size == 0) {
            size = quint64(to - at);
        }
        // The size includes the header. A smaller one would put the end before the payload, and 0
        // would stop the loop from advancing. The comparison is made unsigned, before the size is
        // narrowed for the offsets.
        if (size < quint64(box.payload - at) || size > quint64(to - at))
            break;
        box.end = at + qsizetype(size);
        boxes << box;
        at = box.end;
    }
    return boxes;
}

// Gives the first direct child of the type; later ones of the same type are ignored.
std::optional<Box> child(const QByteArray &bytes, const Box &parent, quint32 type)
{
    for (const Box &box : boxesIn(bytes, parent.payload, parent.end)) {
        if (box.type == type)
            return box;
    }
    return std::nullopt;
}

// The box reached through the path of types below parent.
std::optional<Box> descendant(const QByteArray &bytes, Box parent, std::initializer_list<quint32> path)
{
    for (quint32 type : path) {
        const std::optional<Box> next = child(bytes, parent, type);
        if (!next)
            return std::nullopt;
        parent = *next;
    }
    return parent;
}

quint32 normalisedAudioFormat(quint32 format)
{
    static constexpr quint32 pcmFormats[] = {code("sowt"), code("twos"), code("raw "), code("in24"), code("in32"),
                                             code("fl32"), code("fl64"), code("lpcm"), code("NONE")};
    if (std::find(std::begin(pcmFormats), std::end(pcmFormats), format) != std::end(pcmFormats))
        return code("lpcm");
    if (format == code("mp4a"))
        return code("aac ");
    // The first code holds a zero as its third byte.
    if (format == code("ms\0U") || format == code(".mp3"))
        return code(".mp3");
    return format;
}

VXMovieTracks::Track readTrack(const QByteArray &bytes, const Box &trak)
{
    VXMovieTracks::Track track;
    const std::optional<Box> handler = descendant(bytes, trak, {code("mdia"), code("hdlr")});
    // The handler type follows four bytes of version and flags and four more bytes, hence offset
    // 8. Without a handler the track is neither video nor audio.
    const quint32 handlerType = handler ? quint32(bigEndian(bytes, handler->payload + 8, 4)) : 0;
    track.isVideo = handlerType == code("vide");
    track.isAudio = handlerType == code("soun");
    if (const std::optional<Box> mdhd = descendant(bytes, trak, {code("mdia"), code("mdhd")})) {
        const bool longForm = bigEndian(bytes, mdhd->payload, 1) == 1;
        // Version 1 stores the two dates before the timescale in eight bytes each instead of four:
        // 4 + 8 + 8 = 20, against 4 + 4 + 4 = 12.
        track.timescale = qint32(bigEndian(bytes, mdhd->payload + (longForm ? 20 : 12), 4));
    }
    const std::optional<Box> table = descendant(bytes, trak, {code("mdia"), code("minf"), code("stbl")});
    if (!table)
        return track;
    if (const std::optional<Box> stsd = child(bytes, *table, code("stsd"))) {
        // The first sample description: size, format, then for pictures the width and height.
        const qsizetype entry = stsd->payload + 8;
        // The entry's size and format need 8 bytes. Width and height are two bytes each at 32 and
        // 34, so a picture entry must reach 36.
        if (entry + 8 <= stsd->end) {
            track.format = quint32(bigEndian(bytes, entry + 4, 4));
            if (track.isVideo && entry + 36 <= stsd->end)
                track.naturalSize = QSize(int(bigEndian(bytes, entry + 32, 2)), int(bigEndian(bytes, entry + 34, 2)));
        }
    }
    // Done only for audio, so a video format keeps its code unchanged.
    if (track.isAudio)
        track.format = normalisedAudioFormat(track.format);
    if (const std::optional<Box> stts = child(bytes, *table, code("stts")); stts && track.isVideo) {
        const quint64 delta = bigEndian(bytes, stts->payload + 12, 4);
        // Offset 4 holds the number of entries and 12 the duration of a sample in the first entry.
        // A timescale of 600 with a duration of 20 gives 30 frames a second; the tests keep a zero
        // from being divided by.
        if (bigEndian(bytes, stts->payload + 4, 4) > 0 && delta > 0 && track.timescale > 0)
            track.frameRate = double(track.timescale) / double(delta);
    }
    return track;
}

// The movie box of the file, read on its own.
std::optional<QByteArray> movieBox(QFile &file)
{
    qint64 at = 0;
    // The count limits the walk through a file made of very many small boxes.
    for (int boxes = 0; boxes < 10000 && at + 8 <= file.size(); ++boxes) {
        if (!file.seek(at))
            return std::nullopt;
        const QByteArray head = file.read(16);
        quint64 size = bigEndian(head, 0, 4);
        if (size == 1)
            size = bigEndian(head, 8, 8);
        else if (size == 0)
            size = quint64(file.size() - at);
        if (size < 8 || qint64(size) > file.size() - at)
            return std::nullopt;
        if (quint32(bigEndian(head, 4, 4)) == code("moov")) {
            if (qint64(size) > maximumBoxRead || !file.seek(at))
                return std::nullopt;
            return file.read(qint64(size));
        }
        at += qint64(size);
    }
    return std::nullopt;
}

}  // namespace

std::optional<VXMovieTracks> VXMovieTracks::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QByteArray> bytes = movieBox(file);
    if (!bytes)
        return std::nullopt;
    const QList<Box> top = boxesIn(*bytes, 0, bytes->size());
    if (top.isEmpty() || top.first().type != code("moov"))
        return std::nullopt;
    const Box &moov = top.first();
    VXMovieTracks movie;
    if (const std::optional<Box> mvhd = child(*bytes, moov, code("mvhd"))) {
        const bool longForm = bigEndian(*bytes, mvhd->payload, 1) == 1;
        // The same two layouts as in 'mdhd', with the duration right after the timescale: 4 bytes
        // at 16, or 8 bytes at 24.
        movie.m_timescale = qint32(bigEndian(*bytes, mvhd->payload + (longForm ? 20 : 12), 4));
        movie.m_duration = bigEndian(*bytes, mvhd->payload + (longForm ? 24 : 16), longForm ? 8 : 4);
    }
    for (const Box &box : boxesIn(*bytes, moov.payload, moov.end)) {
        if (box.type == code("trak"))
            movie.m_tracks << readTrack(*bytes, box);
    }
    return movie;
}

QList<VXMovieTracks::Track> VXMovieTracks::audioTracks() const
{
    QList<Track> audio;
    std::copy_if(m_tracks.begin(), m_tracks.end(), std::back_inserter(audio), [](const Track &track) { return track.isAudio; });
    return audio;
}

double VXMovieTracks::fps() const
{
    double fps = 0;
    for (const Track &track : m_tracks) {
        if (track.isVideo)
            fps = std::max(fps, track.frameRate);
    }
    return fps;
}

QSize VXMovieTracks::naturalSize() const
{
    // A default QSize is invalid and so counts as empty, which is the answer without video.
    QSize size;
    for (const Track &track : m_tracks) {
        if (track.isVideo)
            size = track.naturalSize;
    }
    return size;
}
