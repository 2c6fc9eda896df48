// Feeds arbitrary bytes, read as a property list, to the readers of saved vector documents,
// trees and definitions: a damaged archive must give an error, never a crash, and whatever reads
// must save and read back.
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorDocument.h"
#include "Tessarine/vector/VXVectorNode.h"

#include "fuzz/FuzzApplication.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/PropertyList.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Tessarine;
using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;

// Text nodes measure their text with the platform's fonts.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // This runs before the first input, so the folder variables and the platform name are set by
    // the time any reader looks them up.
    fuzz::makeApplication<QGuiApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Declared ahead of the readers, so it outlives all three round trips below.
    platform::foundation::LogCapture quiet;
    const auto value =
        platform::foundation::PropertyList::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // The decoders take a map, so a list whose root is an array, a string or a number ends here
    // without reaching them.
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return 0;
    // Each reader gets the same map in a try block of its own, so an archive that is no
    // definitions set can still be a valid node or document.
    try {
        const VXVectorDefinitions definitions = VXVectorDefinitions::decode(ArchiveDecoder(value->toMap()));
        ArchiveEncoder encoder;
        definitions.encode(encoder);
        VXVectorDefinitions::decode(ArchiveDecoder(encoder.values()));
    } catch (const ArchiveError &) {
    } catch (const VXVectorEmbeddedImage::CodeError &) {
    }
    try {
        const auto node = VXVectorNode::node(ArchiveDecoder(value->toMap()), VXVectorDefinitions::empty());
        ArchiveEncoder encoder;
        node->encode(encoder);
        // Only the type name is compared, not the contents. Both reads get empty definitions, so
        // they start from the same ground.
        if (VXVectorNode::node(ArchiveDecoder(encoder.values()), VXVectorDefinitions::empty())->typeName()
            != node->typeName())
            std::abort();
    } catch (const ArchiveError &) {
    }
    try {
        const auto document = VXVectorDocument::fromArchive(ArchiveDecoder(value->toMap()));
        const QVariant saved = document->encodedValue();
        // The first save is the reference, not the input: input, document, saved, document, saved
        // again. The two saved values must be equal.
        if (VXVectorDocument::fromArchive(ArchiveDecoder(saved.toMap()))->encodedValue() != saved)
            std::abort();
    } catch (const ArchiveError &) {
    } catch (const VXVectorEmbeddedImage::CodeError &) {
    }
    // Broken promises end in abort(), so input refused by every reader also arrives here.
    return 0;
}
