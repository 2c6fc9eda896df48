#pragma once

#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorGroup.h"

#include <QUrl>
#include <QVariant>

namespace platform::foundation {
class Bundle;
}  // namespace platform::foundation

namespace Tessarine {

// The root of a vector tree: the group made from the outermost element of an SVG file, with the
// file's shared definitions and its view box. It loads from a resource or a file, flattens on
// request, draws fitted into a rectangle, finds its main group, and saves either whole or as the
// list of fill colours the user changed.
class VXVectorDocument : public VXVectorGroup {
public:
    using VXVectorGroup::draw;

    // The user-information key that makes a document save only its change list.
    static QString simpleCodingKey() { return QStringLiteral("SimpleCoding"); }

    // The flattened document of the main bundle's resource "<name>.zsvg", else "<name>.svg";
    // none when there is neither or it does not read.
    static std::shared_ptr<VXVectorDocument> svg(const QString &name);
    static std::shared_ptr<VXVectorDocument> svg(const QString &name, const platform::foundation::Bundle &bundle);
    // The document of an SVG file; none when it does not read.
    static std::shared_ptr<VXVectorDocument> svg(const QUrl &url, bool flatten);
    // The document of a root element: its "viewBox" (four numbers split at blanks, else ";",
    // else ","), the definitions of its first "defs" child and its "style", then its children.
    // The transform is not used.
    static std::shared_ptr<VXVectorDocument> fromSVG(const VXXMLNode &svgNode, const std::optional<QTransform> &transform,
                                                     bool flatten);
    // The document of its saved object: "definitions", "viewBox", then the group's keys. Throws
    // ArchiveError, and the embedded images' CodeError.
    static std::shared_ptr<VXVectorDocument> fromArchive(const platform::foundation::ArchiveDecoder &decoder);

    VXVectorDocument() = default;

    const VXVectorDefinitions &definitions() const { return m_definitions; }
    const std::optional<QRectF> &viewBox() const { return m_viewBox; }

    // Draws the whole document so that its view box, else its bounds, fills the target.
    void draw(QPainter &painter, const QRectF &target);
    // Draws the children in the half-open range of positions so that the source rectangle, in
    // the document's coordinates, fills the target.
    void draw(QPainter &painter, const QRectF &target, const QRectF &source, std::pair<int, int> range);

    // A document is never a main group itself.
    bool isMainGroup() const override { return false; }
    // The group that holds the artwork: the first main group found below the first child group
    // that has one, when it has more children than the document; else the document itself.
    std::shared_ptr<VXVectorGroup> mainGroup() override;
    QString typeName() const override { return QStringLiteral("Document"); }

    // The group's keys, then "definitions" and, when set, "viewBox".
    void encode(platform::foundation::ArchiveEncoder &encoder) const override;
    // The whole saved value: with true under simpleCodingKey() in the user information, the
    // change list (a null value when nothing changed); otherwise the document's object.
    QVariant encodedValue(const QVariantMap &userInfo = {}) const;

protected:
    // Reads its own definitions; the given ones are not used.
    void decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions) override;

private:
    VXVectorDocument(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions);
    static VXVectorDefinitions definitionsOf(const VXXMLNode &svgNode);

    // Flattens the tree in place; the document stays the root and holds its content in
    // document coordinates, whatever number of children remain.
    void flattenAsRoot();

    VXVectorDefinitions m_definitions;
    std::optional<QRectF> m_viewBox;
};

}  // namespace Tessarine
