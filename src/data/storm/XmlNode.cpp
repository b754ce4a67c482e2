/*
 * Builds small XML trees in memory and writes them out as text. The document's create methods make
 * the nodes and check element names; appendChild links them, keeps the tree's shape and moves a
 * node that already has a parent. toString walks down from the node it is called on and leaves the
 * escaping of text to QXmlStreamWriter.
 */
#include "data/storm/XmlNode.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace Storm {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char(':');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
}

bool isValidName(const QString& name)
{
    if (name.isEmpty() || !isNameStart(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), isNameChar);
}

void write(QXmlStreamWriter& w, const XmlNode& node)
{
    switch (node.type()) {
    case XmlNode::Type::Text:
        w.writeCharacters(node.value());
        return;
    case XmlNode::Type::Element:
        w.writeStartElement(node.name());
        break;
    case XmlNode::Type::Document:
        break;
    }
    // A document writes nothing of its own, not even an XML declaration, so its text starts with
    // the root element.
    for (int i = 0; i < node.childCount(); ++i)
        write(w, *node.child(i));
    if (node.type() == XmlNode::Type::Element)
        w.writeEndElement();
}

} // namespace

XmlNode::XmlNode(Type type, QString nameOrText)
    : m_type(type)
    , m_data(std::move(nameOrText))
{
}

QString XmlNode::value() const
{
    if (m_type == Type::Text)
        return m_data;
    // Follows first children downwards: an element whose first child is an element holding "x" has
    // the value "x", and later siblings are not read.
    const auto first = firstChild();
    return first ? first->value() : QString();
}

XmlNodePtr XmlNode::child(int index) const
{
    // lastChild on a node without children asks for index -1 and gets null here.
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

void XmlNode::appendChild(const XmlNodePtr& child)
{
    if (!child)
        throw NilObjectException(QStringLiteral("No node to append."));
    if (m_type == Type::Text || child->type() == Type::Document)
        throw XmlException(QStringLiteral("This node cannot hold that child."));
    if (m_type == Type::Document && (child->type() != Type::Element || !m_children.empty()))
        throw XmlException(QStringLiteral("A document holds one root element only."));
    // The old parent lets go first, so that the node does not stand in two child lists. Appending
    // a child its parent already has therefore moves it to the end.
    if (auto old = child->parent())
        old->removeChild(child.get());
    // This link stays empty unless a shared_ptr owns the parent.
    child->m_parent = weak_from_this();
    m_children.push_back(child);
}

void XmlNode::removeChild(const XmlNode* child)
{
    m_children.erase(
        std::remove_if(m_children.begin(), m_children.end(), [child](const XmlNodePtr& c) { return c.get() == child; }),
        m_children.end());
}

QString XmlNode::toString() const
{
    QString out;
    QXmlStreamWriter w(&out);
    write(w, *this);
    return out;
}

XmlNodePtr XmlDocument::createElement(const QString& name) const
{
    if (!isValidName(name))
        throw XmlException(QStringLiteral("\"%1\" is not a valid element name.").arg(name));
    return std::make_shared<XmlNode>(Type::Element, name);
}

XmlNodePtr XmlDocument::createTextNode(const QString& text) const
{
    return std::make_shared<XmlNode>(Type::Text, text);
}

} // namespace Storm
