// Feeds arbitrary bytes to the XML reader, and every tree it reads to the vector readers:
// reading, flattening, bounds, hit tests and drawing must neither crash nor hang.
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorGroup.h"
#include "Tessarine/vector/VXXMLDocument.h"

#include "fuzz/FuzzApplication.h"
#include "platform/foundation/LogCapture.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

using namespace Tessarine;

// Text is drawn with the platform's fonts.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::makeApplication<QGuiApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::foundation::LogCapture quiet;
    const auto document = VXXMLDocument::fromData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!document)
        return 0;
    document->rootNode()->description();
    // As a document reads it: the first "defs" and the root's style first.
    const auto defs = document->rootNode()->children(QStringLiteral("defs"));
    VXVectorDefinitions definitions(defs.isEmpty() ? nullptr : defs.first().get(),
                                    document->rootNode()->attribute(QStringLiteral("style")));
    const auto root = VXVectorGroup::fromSVG(*document->rootNode(), definitions);
    root->linePath();
    const auto flat = root->flattened(std::nullopt);
    if (!flat)
        return 0;
    flat->bounds();
    flat->node(QPointF(5, 5), {}, std::nullopt);
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    flat->draw(painter, QRectF(0, 0, 16, 16));
    return 0;
}
