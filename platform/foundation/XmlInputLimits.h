#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::foundation {

// The limits XML from outside (property lists, vector graphics) is held to, checked in one
// linear pass over the bytes before Qt's stream reader sees them, since that reader's own
// limits come too late: it caps each entity's expansion but not their sum, and it checks an
// element's attributes for duplicates pair by pair.
//
// Entities: the documents read here need at most a few short text entities (namespace names in
// graphics written by drawing programs). Internal entities of text are allowed, their total
// expansion over the whole document is capped. Entities whose text holds markup (elements,
// comments) are refused rather than expanded: Qt's reader does not take them, and nothing read
// here is written that way. Parameter entities are refused, since they could declare entities
// this pass does not see. External entities are never loaded by the reader and count nothing.
class XmlInputLimits {
public:
    // Characters that references to declared entities may add to the document in all. A
    // hundred thousand references to a 4,000-character entity would otherwise hold 1.5 GiB.
    static constexpr qint64 maximumEntityExpansion = 1024 * 1024;
    // Attributes of one element. Elements in the files read here carry a few dozen at most;
    // fifty thousand take the stream reader seconds.
    static constexpr int maximumAttributes = 512;
    // Attributes of all elements together: artwork read here has a few thousand; ten thousand
    // elements of 500 attributes each took the reader 12 s and the vector document 1 GB.
    static constexpr qint64 maximumAttributesInAll = 200000;
    // The stream reader compares each attribute of an element with every other one of it to find
    // duplicates: the pairs of all elements together are held to a few dozen elements' worth at
    // the limit above, so that many full elements cannot add up to seconds.
    static constexpr qint64 maximumAttributePairs = 4000000;
    // Entities referring to entities referring to entities: a few levels are plenty, and the
    // count of the expansion follows them one call per level.
    static constexpr int maximumEntityNesting = 64;

    // Nothing when the document keeps within the limits (or is malformed in a way the reader
    // itself reports), else the reason it is refused.
    static std::optional<QString> check(const QByteArray &data);
};

}  // namespace platform::foundation
