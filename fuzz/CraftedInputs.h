#pragma once

// Hostile inputs with a structure random fuzzing does not build: made here rather than stored,
// since some are large. The tests read each of them; CraftedSeeds writes them out as seeds for
// the fuzz targets.

#include <QByteArray>
#include <QList>

namespace crafted {

// Big-endian bytes of a number.
inline QByteArray bigEndian(quint64 value, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

// A binary property list of the given encoded objects, with `top` the index of the top one;
// references inside the objects are `referenceSize` bytes wide, the offsets of the objects
// `offsetSize` bytes.
inline QByteArray binaryPropertyList(const QList<QByteArray> &objects, int referenceSize, quint64 top = 0,
                                     int offsetSize = 8)
{
    QByteArray out("bplist00");
    QByteArray table;
    for (const QByteArray &object : objects) {
        table += bigEndian(quint64(out.size()), offsetSize);
        out += object;
    }
    const quint64 tableOffset = quint64(out.size());
    out += table;
    out += QByteArray(6, '\0');
    out += char(offsetSize);
    out += char(referenceSize);
    out += bigEndian(quint64(objects.size()), 8);
    out += bigEndian(top, 8);
    out += bigEndian(tableOffset, 8);
    return out;
}

// An array marker with the length after it when it does not fit the low four bits.
inline QByteArray arrayMarker(quint64 count)
{
    if (count < 15)
        return QByteArray(1, char(0xA0 | int(count)));
    return QByteArray("\xAF\x13", 2) + bigEndian(count, 8);
}

// Arrays nested `depth` deep around one integer: each array refers to the next object.
inline QByteArray nestedBinaryList(int depth)
{
    QList<QByteArray> objects;
    for (int i = 0; i < depth; ++i)
        objects.append(arrayMarker(1) + bigEndian(quint64(i + 1), 4));
    objects.append(QByteArray("\x10\x01", 2));
    return binaryPropertyList(objects, 4);
}

// `levels` arrays, each holding the next one twice: 2^levels leaves from a few hundred bytes.
inline QByteArray doublingBinaryList(int levels)
{
    QList<QByteArray> objects;
    for (int i = 0; i < levels; ++i)
        objects.append(arrayMarker(2) + bigEndian(quint64(i + 1), 1).repeated(2));
    objects.append(QByteArray("\x5A") + "0123456789");
    return binaryPropertyList(objects, 1);
}

// An array of `count` small dictionaries, each of one key and a number that all of them share,
// as densely as the form allows (references and offsets of four bytes): every dictionary takes
// 17 bytes of the file and a map of its own in memory.
inline QByteArray smallDictionaries(int count)
{
    QList<QByteArray> objects;
    objects.reserve(count + 3);
    QByteArray top = arrayMarker(quint64(count));
    top.reserve(top.size() + 4 * count);
    for (int i = 0; i < count; ++i)
        top += bigEndian(quint64(3 + i), 4);
    objects.append(top);
    objects.append(QByteArray("\x51") + "k");
    objects.append(QByteArray("\x10\x01", 2));
    const QByteArray dictionary = QByteArray("\xD1") + bigEndian(1, 4) + bigEndian(2, 4);
    for (int i = 0; i < count; ++i)
        objects.append(dictionary);
    return binaryPropertyList(objects, 4, 0, 4);
}

// A table of `count` objects that all are one byte, `true`, behind a data object that gives the
// table its room: two bytes of file for each object the reader keeps a record of.
inline QByteArray objectsSharingOneByte(int count)
{
    QByteArray out("bplist00");
    out += '\x09';
    out += QByteArray("\x4F\x12", 2) + bigEndian(quint64(count), 4) + QByteArray(count, '\0');
    const quint64 tableOffset = quint64(out.size());
    out += QByteArray(count, char(8));
    out += QByteArray(6, '\0');
    out += char(1);
    out += char(4);
    out += bigEndian(quint64(count), 8);
    out += bigEndian(0, 8);
    out += bigEndian(tableOffset, 8);
    return out;
}

// One dictionary of `count` entries that all name the same key and value, a byte each: small in
// the file, a map node per entry to whoever makes its value.
inline QByteArray dictionaryRepeatingOneEntry(int count)
{
    const QByteArray dictionary = QByteArray("\xDF\x12", 2) + bigEndian(quint64(count), 4) + QByteArray(count, char(1))
                                  + QByteArray(count, char(2));
    return binaryPropertyList({dictionary, QByteArray("\x51") + "a", QByteArray("\x10\x07", 2)}, 1);
}

// Vector groups nested `levels` deep, each listing the same child group twice.
inline QByteArray doublingVectorGroups(int levels)
{
    // Objects: 0 "type", 1 "Group", 2 "childNodes", then one dictionary and one array per level;
    // the first dictionary is the top.
    QList<QByteArray> objects{QByteArray("\x54") + "type", QByteArray("\x55") + "Group",
                              QByteArray("\x5A") + "childNodes"};
    for (int i = 0; i < levels; ++i) {
        const quint64 dictionary = quint64(3 + 2 * i);
        const QByteArray keys = bigEndian(0, 2) + bigEndian(2, 2);
        objects.append(QByteArray("\xD2") + keys + bigEndian(1, 2) + bigEndian(dictionary + 1, 2));
        const bool last = i == levels - 1;
        objects.append(last ? arrayMarker(0) : arrayMarker(2) + bigEndian(dictionary + 2, 2).repeated(2));
    }
    return binaryPropertyList(objects, 2, 3);
}

// A saved vector document (XML property list) holding one node of every kind, so that the
// readers of each kind are reached from the first run.
inline QByteArray everyVectorKind()
{
    const QByteArray style = "<key>style</key><dict><key>fillStyle</key><dict><key>type</key><integer>2</integer><key>color</key><string>#FF8000</string></dict></dict>";
    const QByteArray font = "<key>fontStyle</key><dict><key>families</key><array><string>DejaVu Sans</string></array>"
                            "<key>size</key><real>12</real><key>color</key><array><real>0</real><real>0</real>"
                            "<real>0</real><real>1</real></array></dict>";
    const QByteArray point = "<array><real>1</real><real>2</real></array>";
    const QByteArray nodes =
        "<dict><key>type</key><string>Node</string></dict>"
        "<dict><key>type</key><string>Path</string><key>path</key><string>M0,0L1,1</string>" + style + "</dict>"
        "<dict><key>type</key><string>Rect</string>" + style + "<key>rect</key><array>" + point + point + "</array></dict>"
        "<dict><key>type</key><string>Ellipse</string>" + style + "<key>center</key>" + point + "<key>radii</key>" + point + "</dict>"
        "<dict><key>type</key><string>Text</string><key>text</key><string>a</string>" + font + "<key>position</key>" + point + "</dict>"
        "<dict><key>type</key><string>Use</string><key>name</key><string>i</string><key>opacity</key><real>0.5</real></dict>"
        "<dict><key>type</key><string>Clip</string><key>childNodes</key><array/></dict>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>type</key><string>Document</string>"
           "<key>definitions</key><dict><key>gradients</key><dict/><key>images</key><dict/><key>fillRule</key>"
           "<integer>1</integer><key>clipRule</key><integer>1</integer><key>lineCap</key><integer>1</integer>"
           "<key>lineJoin</key><integer>1</integer><key>clipPathById</key><dict/></dict>"
           "<key>childNodes</key><array><dict><key>type</key><string>Group</string><key>childNodes</key><array>"
           + nodes + "</array></dict></array></dict></plist>\n";
}

// An XML document declaring one entity of `length` characters and referring to it `count`
// times inside `element` (a "string" of a property list, a "text" of a graphic).
inline QByteArray entityBlowupXml(const QByteArray &root, const QByteArray &element, int length, int count)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE " + root + " [<!ENTITY e \"" + QByteArray(length, 'x') + "\">]>\n<"
           + root + "><" + element + ">" + QByteArray("&e;").repeated(count) + "</" + element + "></" + root + ">\n";
}

// `elements` elements with `each` distinct attributes apiece inside the root element.
inline QByteArray manyElementsWithAttributesXml(const QByteArray &root, const QByteArray &element, int elements, int each)
{
    QByteArray attributes;
    for (int i = 0; i < each; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"1\"";
    return "<" + root + ">" + ("<" + element + attributes + "/>").repeated(elements) + "</" + root + ">";
}

// One element with `count` distinct attributes inside the root element.
inline QByteArray manyAttributesXml(const QByteArray &root, const QByteArray &element, int count)
{
    return manyElementsWithAttributesXml(root, element, 1, count);
}

}  // namespace crafted
