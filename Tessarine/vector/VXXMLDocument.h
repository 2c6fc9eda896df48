#pragma once

#include "Tessarine/vector/VXXMLNode.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <memory>

class QXmlStreamReader;

namespace Tessarine {

// Reads an XML file into a tree of VXXMLNode elements, once, when it is made. Comments,
// processing instructions and CDATA sections never reach the tree. The reading is safe for
// files from anywhere: no external entity or DTD is ever loaded, entities and attributes are held
// to XmlInputLimits, and files, decompressed data and element nesting have fixed limits.
class VXXMLDocument {
public:
    // Largest file, and largest decompressed "zsvg" content, that is read.
    static constexpr qint64 maximumSize = 64 * 1024 * 1024;
    // Deepest element nesting that is read.
    static constexpr int maximumDepth = 512;

    // The document of the file, or none when it cannot be read or does not parse. A file with
    // the extension "zsvg" is first taken as LZMA data (.xz or .lzma); when that fails the file
    // is read as it is. Only file URLs (or plain paths) are read.
    static std::unique_ptr<VXXMLDocument> fromURL(const QUrl &url);
    // The document of XML bytes in memory, or none when they do not parse.
    static std::unique_ptr<VXXMLDocument> fromData(const QByteArray &data);

    // The outermost element; an element named "Placeholder" before a parse.
    const std::shared_ptr<VXXMLNode> &rootNode() const { return m_rootNode; }
    void setRootNode(const std::shared_ptr<VXXMLNode> &rootNode) { m_rootNode = rootNode; }

private:
    VXXMLDocument();

    bool parse(QXmlStreamReader &reader);
    void didStartElement(const QXmlStreamReader &reader);
    void didEndElement();
    void foundCharacters(const QString &characters);
    void parseErrorOccurred(const QString &error);

    std::shared_ptr<VXXMLNode> m_rootNode;
    QList<std::shared_ptr<VXXMLNode>> m_nodeStack;
};

}  // namespace Tessarine
