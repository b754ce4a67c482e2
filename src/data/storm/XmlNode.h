#pragma once

#include "platform/Exceptions.h"

#include <QString>

#include <memory>
#include <vector>

namespace Storm {

class XmlDocument;
class XmlNode;
using XmlNodePtr = std::shared_ptr<XmlNode>;
using XmlDocumentPtr = std::shared_ptr<XmlDocument>;

// A failure of the XML layer: an invalid element name, a second root element.
class XmlException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString className() const override { return QStringLiteral("XmlException"); }
};

// A node of an XML document held in memory: the document itself, an element
// or a text node. Parents own their children; a child knows its parent weakly.
class XmlNode : public std::enable_shared_from_this<XmlNode>
{
public:
    enum class Type
    {
        Document,
        Element,
        Text,
    };

    XmlNode(Type type, QString nameOrText);
    virtual ~XmlNode() = default;

    Type type() const { return m_type; }
    // An element's name; empty for the document and text nodes.
    QString name() const { return m_type == Type::Element ? m_data : QString(); }
    // A text node's text; for an element, the value of its first child node.
    QString value() const;

    // Appends a child (taken from any parent it had). Raises XmlException for
    // a document that would get a second root element or a node of the wrong kind.
    void appendChild(const XmlNodePtr& child);
    int childCount() const { return static_cast<int>(m_children.size()); }
    XmlNodePtr child(int index) const;
    XmlNodePtr firstChild() const { return child(0); }
    XmlNodePtr lastChild() const { return child(childCount() - 1); }
    XmlNodePtr parent() const { return m_parent.lock(); }

    // The text form of the node and everything below it.
    QString toString() const;

private:
    void removeChild(const XmlNode* child);

    Type m_type;
    QString m_data;
    std::vector<XmlNodePtr> m_children;
    std::weak_ptr<XmlNode> m_parent;
};

class XmlDocument : public XmlNode
{
public:
    XmlDocument()
        : XmlNode(Type::Document, QString())
    {
    }
    static XmlDocumentPtr make() { return std::make_shared<XmlDocument>(); }

    // Raises XmlException for a name that is not a valid XML name.
    XmlNodePtr createElement(const QString& name) const;
    XmlNodePtr createTextNode(const QString& text) const;
    XmlNodePtr documentElement() const { return firstChild(); }
};

} // namespace Storm
