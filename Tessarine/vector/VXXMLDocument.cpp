#include "Tessarine/vector/VXXMLDocument.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/XmlInputLimits.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include <lzma.h>

#include <optional>

namespace Tessarine {

namespace {

// The whole LZMA stream (.xz or legacy .lzma) decoded, or none when it is no such stream, is
// cut short, or decodes to more than the size limit.
std::optional<QByteArray> lzmaDecompressed(const QByteArray &compressed)
{
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_auto_decoder(&stream, UINT64_MAX, 0) != LZMA_OK)
        return std::nullopt;
    QByteArray output;
    char buffer[64 * 1024];
    stream.next_in = reinterpret_cast<const uint8_t *>(compressed.constData());
    stream.avail_in = size_t(compressed.size());
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK) {
        stream.next_out = reinterpret_cast<uint8_t *>(buffer);
        stream.avail_out = sizeof buffer;
        result = lzma_code(&stream, LZMA_FINISH);
        output.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        if (output.size() > VXXMLDocument::maximumSize) {
            result = LZMA_MEMLIMIT_ERROR;
            break;
        }
    }
    lzma_end(&stream);
    if (result != LZMA_STREAM_END)
        return std::nullopt;
    return output;
}

std::optional<QByteArray> decompressedZSVG(const QString &path)
{
    const std::optional<QByteArray> compressed = platform::foundation::RegularFile::read(path, VXXMLDocument::maximumSize);
    return compressed ? lzmaDecompressed(*compressed) : std::nullopt;
}

}  // namespace

VXXMLDocument::VXXMLDocument()
    : m_rootNode(std::make_shared<VXXMLNode>(QStringLiteral("Placeholder"), VXXMLNode::Attributes(), std::nullopt))
{
}

std::unique_ptr<VXXMLDocument> VXXMLDocument::fromURL(const QUrl &url)
{
    // Only files are read; other schemes would reach the network or name something else.
    if (!url.isLocalFile() && !url.scheme().isEmpty())
        return nullptr;
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (QFileInfo(path).suffix() == QLatin1String("zsvg")) {
        if (const auto decompressed = decompressedZSVG(path))
            return fromData(*decompressed);
    }
    QString reason;
    const std::optional<QByteArray> data = platform::foundation::RegularFile::read(path, maximumSize, &reason);
    if (!data) {
        // A missing file is no fault of its own: callers look in several places.
        if (QFileInfo::exists(path)) {
            std::unique_ptr<VXXMLDocument> document(new VXXMLDocument());
            document->parseErrorOccurred(QStringLiteral("cannot read %1: %2").arg(path, reason));
        }
        return nullptr;
    }
    return fromData(*data);
}

std::unique_ptr<VXXMLDocument> VXXMLDocument::fromData(const QByteArray &data)
{
    std::unique_ptr<VXXMLDocument> document(new VXXMLDocument());
    if (const std::optional<QString> problem = platform::foundation::XmlInputLimits::check(data)) {
        document->parseErrorOccurred(*problem);
        return nullptr;
    }
    QXmlStreamReader reader(data);
    if (!document->parse(reader))
        return nullptr;
    return document;
}

bool VXXMLDocument::parse(QXmlStreamReader &reader)
{
    m_nodeStack.clear();
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (m_nodeStack.size() >= maximumDepth) {
                reader.raiseError(QStringLiteral("elements are nested deeper than %1").arg(maximumDepth));
                break;
            }
            didStartElement(reader);
            break;
        case QXmlStreamReader::EndElement:
            didEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isCDATA())
                foundCharacters(reader.text().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        parseErrorOccurred(reader.errorString());
        return false;
    }
    return true;
}

void VXXMLDocument::didStartElement(const QXmlStreamReader &reader)
{
    VXXMLNode::Attributes attributes;
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
    auto node = std::make_shared<VXXMLNode>(reader.qualifiedName().toString(), attributes, std::nullopt);
    if (m_nodeStack.isEmpty())
        m_rootNode = node;
    else
        m_nodeStack.last()->appendChild(node);
    m_nodeStack.append(node);
}

void VXXMLDocument::didEndElement()
{
    if (!m_nodeStack.isEmpty())
        m_nodeStack.removeLast();
}

void VXXMLDocument::foundCharacters(const QString &characters)
{
    if (m_nodeStack.isEmpty())
        return;
    m_nodeStack.last()->appendStringValue(characters);
}

void VXXMLDocument::parseErrorOccurred(const QString &error)
{
    platform::foundation::Log::warning(QStringLiteral("Could not parse XML Document, because ") + error);
}

}  // namespace Tessarine
