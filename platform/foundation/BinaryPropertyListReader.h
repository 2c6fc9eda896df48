#pragma once

// Internal to PropertyList; not for use elsewhere.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace platform::foundation::propertylistformats {

// Reads the binary form ("bplist00") of a property list. The whole object graph is checked
// before a single value is made, without recursion: every offset and length lies inside the
// file, no object contains itself, nesting stays within PropertyList::maxDepth(), objects
// shared by several containers do not expand the tree beyond expansionLimit(), and the values
// with the reader's own records of the objects fit in memoryLimit(). Values are then made once
// per stored object, so a shared object (a dictionary key, say) costs its memory once. Integers
// keep all 64 bits, signed or not (the 16-byte form carries the unsigned ones); dates keep their
// whole range as the seconds from 2001 they are stored as.
class BinaryPropertyListReader {
public:
    explicit BinaryPropertyListReader(const QByteArray &data);

    std::optional<QVariant> read(QString *error);

    // The largest tree a file may expand to, counted in stored bytes: every value counts the
    // bytes it takes in the file (a container at least 64), once for each place it appears in
    // the tree. A file without shared objects stays within sixteen times its own size; writers
    // that share equal keys and numbers expand a few times over: sixteen times the file is
    // allowed, at least 1 MiB and at most 256 MiB (four times the largest file read). Beyond
    // this the sharing is an attack (an array holding the next level twice, twenty levels deep,
    // is two million values from 300 bytes).
    static quint64 expansionLimit(quint64 fileSize);

    // The memory a file may take while it is read and as the values it becomes: 32 times its
    // size, at least 1 MiB. Every stored object takes a record of the reader's (96 bytes) and at
    // least a byte of its own and its entry in the offset table; a container takes a variant for
    // each element, a dictionary a node of a map for each entry. The densest files any writer
    // makes (tens of thousands of empty dictionaries, or of two-element lists, in five to ten
    // bytes each) take 26 times their size; a table of objects that all share a byte, which no
    // writer makes, would take three times that in records alone and is refused before they are
    // made.
    static quint64 memoryLimit(quint64 fileSize);

private:
    struct Object {
        int kind = 0;         // the marker's high four bits
        int info = 0;         // the marker's low four bits
        quint64 payload = 0;  // offset of the first byte after the marker and length
        quint64 count = 0;    // length of texts and data, elements of containers
        quint64 storedSize = 0;
    };

    bool fail(const QString &reason);
    bool readTrailer();
    const Object *object(quint64 index);
    std::optional<Object> parseObject(quint64 offset);
    quint64 childCount(const Object &object) const;
    std::optional<quint64> child(const Object &object, quint64 position);
    bool checkGraph();
    // What the object's value takes in memory beyond its place in its container.
    static quint64 valueMemory(const Object &object);
    std::optional<QVariant> value(quint64 index);
    std::optional<QVariant> scalar(const Object &object);
    std::optional<QString> text(const Object &object);
    quint64 bigEndian(quint64 offset, int size) const;

    const QByteArray m_data;
    const uchar *m_bytes;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_referenceSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    quint64 m_tableOffset = 0;
    std::vector<std::optional<Object>> m_objects;
    std::vector<std::optional<QVariant>> m_values;
    quint64 m_memory = 0;  // the memory the records and values will take, counted in advance
    std::optional<QString> m_failure;
};

}  // namespace platform::foundation::propertylistformats
