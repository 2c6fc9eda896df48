/*
 * Keeps the node tree consistent: each child is held by its parent's list and points back to that
 * parent, so both sides change together.
 */
#include "platform/scene/Node.h"

#include <QtGlobal>

#include <algorithm>

namespace platform::scene {

Node::~Node()
{
    // Children held elsewhere outlive this node and must not keep a dangling parent.
    for (auto &child : m_children)
        child->m_parent = nullptr;
}

Vector3 Node::worldPosition() const
{
    Vector3 result = m_position;
    for (const Node *ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        result = result + ancestor->m_position;
    return result;
}

void Node::addChildNode(const std::shared_ptr<Node> &child)
{
    if (!child)
        return;
    // Walking up from here finds a child that is this node or an ancestor, which would close a
    // loop.
    for (const Node *ancestor = this; ancestor; ancestor = ancestor->m_parent)
        if (ancestor == child.get()) {
            qWarning("Warning: a node cannot become a child of itself or of its own children");
            return;
        }
    // The argument may refer to an element of the old parent's list, which the removal erases.
    const auto keep = child;
    child->removeFromParentNode();
    m_children.push_back(keep);
    keep->m_parent = this;
}

void Node::removeFromParentNode()
{
    if (!m_parent)
        return;
    auto &siblings = m_parent->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto &sibling) { return sibling.get() == this; });
    // The parent may hold the last reference.
    std::shared_ptr<Node> keep;
    if (it != siblings.end()) {
        keep = *it;
        siblings.erase(it);
    }
    // Done while keep still holds the node, which may be destroyed on return.
    m_parent = nullptr;
}

}  // namespace platform::scene
