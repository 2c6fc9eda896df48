#include "Tessarine/vector/VXXMLNode.h"

namespace Tessarine {

VXXMLNode::VXXMLNode(const QString &name, const Attributes &attributes, const std::optional<QString> &stringValue)
    : m_name(name), m_attributes(attributes), m_stringValue(stringValue)
{
}

std::optional<QString> VXXMLNode::attribute(const QString &name) const
{
    const auto found = m_attributes.constFind(name);
    if (found == m_attributes.constEnd())
        return std::nullopt;
    return *found;
}

void VXXMLNode::appendStringValue(const QString &characters)
{
    if (m_stringValue)
        m_stringValue->append(characters);
    else
        m_stringValue = characters;
}

QList<std::shared_ptr<VXXMLNode>> VXXMLNode::children(const QString &name) const
{
    QList<std::shared_ptr<VXXMLNode>> matching;
    for (const auto &child : m_children) {
        if (child->name() == name)
            matching.append(child);
    }
    return matching;
}

QString VXXMLNode::description() const
{
    QString text = QLatin1Char('<') + m_name + xmlAttributes(m_attributes) + QStringLiteral(">\n");
    for (const auto &child : m_children)
        text += child->description();
    text += QStringLiteral("</") + m_name + QStringLiteral(">\n");
    return text;
}

QString xmlAttributes(const VXXMLNode::Attributes &attributes)
{
    QString text;
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        text += QLatin1Char(' ') + it.key() + QStringLiteral("=\"") + it.value() + QLatin1Char('"');
    return text;
}

}  // namespace Tessarine
