#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace Tessarine {

// One element of a read XML file: its name and attributes exactly as written (prefixes kept,
// entities resolved), its child elements in document order, and the character data found
// directly inside it. A node owns its children; there is no link back to the parent.
class VXXMLNode {
public:
    using Attributes = QMap<QString, QString>;

    VXXMLNode(const QString &name, const Attributes &attributes, const std::optional<QString> &stringValue);

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const Attributes &attributes() const { return m_attributes; }
    void setAttributes(const Attributes &attributes) { m_attributes = attributes; }
    // The attribute's value, or none when the element does not carry it.
    std::optional<QString> attribute(const QString &name) const;
    const QList<std::shared_ptr<VXXMLNode>> &children() const { return m_children; }
    void setChildren(const QList<std::shared_ptr<VXXMLNode>> &children) { m_children = children; }
    void appendChild(const std::shared_ptr<VXXMLNode> &child) { m_children.append(child); }
    // All pieces of character data directly inside the element, joined; none when there was none.
    const std::optional<QString> &stringValue() const { return m_stringValue; }
    void setStringValue(const std::optional<QString> &stringValue) { m_stringValue = stringValue; }
    // Adds a piece of character data after those already there.
    void appendStringValue(const QString &characters);

    // The direct children whose name equals the given one exactly, in document order.
    QList<std::shared_ptr<VXXMLNode>> children(const QString &name) const;

    // A readable outline of the element and its descendants: an opening line with the
    // attributes, the children's outlines, a closing line. Character data is left out.
    QString description() const;

private:
    QString m_name;
    Attributes m_attributes;
    QList<std::shared_ptr<VXXMLNode>> m_children;
    std::optional<QString> m_stringValue;
};

// The attributes as XML attribute text: ` key="value"` for each, in key order, unescaped.
QString xmlAttributes(const VXXMLNode::Attributes &attributes);

}  // namespace Tessarine
