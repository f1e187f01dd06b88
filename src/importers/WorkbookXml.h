#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVarLengthArray>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scenovo {

struct XmlAttribute
{
    QByteArrayView qualifiedName;
    QByteArrayView value; // UTF-8, entities resolved, blanks normalised
};

class XmlAttributes
{
public:
    // Keeps its room: one list serves every element of a document.
    void clear() { m_items.clear(); }
    void append(XmlAttribute attribute) { m_items.push_back(attribute); }
    qsizetype size() const { return qsizetype(m_items.size()); }
    const XmlAttribute &at(qsizetype i) const { return m_items[size_t(i)]; }
    void setValue(qsizetype i, QByteArrayView value) { m_items[size_t(i)].value = value; }
    // Inline: asked for every cell, mostly with one-letter names.
    std::optional<QByteArrayView> value(QByteArrayView qualifiedName) const
    {
        for (const XmlAttribute &attribute : m_items) {
            if (attribute.qualifiedName.size() == qualifiedName.size()
                && std::memcmp(attribute.qualifiedName.data(), qualifiedName.data(), size_t(qualifiedName.size())) == 0)
                return attribute.value;
        }
        return std::nullopt;
    }

private:
    std::vector<XmlAttribute> m_items;
};

// Element names are compared often; a literal's length is known at compile time.
template<std::size_t N> inline bool hasName(QByteArrayView name, const char (&literal)[N])
{
    return name.size() == qsizetype(N - 1) && std::memcmp(name.data(), literal, N - 1) == 0;
}

// What a workbook part reader hears. Names are qualified names as written,
// texts UTF-8; a text may arrive in several pieces. Views are valid only
// during the call.
class XmlEventSink
{
public:
    virtual ~XmlEventSink() = default;
    virtual void startElement(QByteArrayView qualifiedName, const XmlAttributes &attributes) = 0;
    virtual void endElement(QByteArrayView qualifiedName) = 0;
    virtual void characters(QByteArrayView text) = 0;
};

// Event-driven reading of a workbook part fed in pieces. UTF-8 documents,
// which is what spreadsheet programs write, go through a small reader built
// for them (QXmlStreamReader takes several times longer on a large
// worksheet); a document in another encoding goes through QXmlStreamReader.
// Either way the first fault (bad markup, a document type declaration, an
// unknown entity, badly encoded text, a mismatched end tag) stops the events
// for good, and so does the end of the root element.
class WorkbookXmlReader
{
public:
    explicit WorkbookXmlReader(XmlEventSink &sink);
    ~WorkbookXmlReader();
    WorkbookXmlReader(const WorkbookXmlReader &) = delete;
    WorkbookXmlReader &operator=(const WorkbookXmlReader &) = delete;

    void addData(QByteArrayView bytes);

    // The document ended or failed; later data is ignored.
    bool hasStopped() const { return m_stopped; }
    bool hasFailed() const { return m_failed; }
    // Only for reading the tests: which reader the document went to.
    bool usesQtReader() const { return m_qtReader != nullptr; }

private:
    class QtReader;

    void process();
    bool startQtReader();
    void fail();

    // Each returns the bytes consumed from m_pos, 0 when more data is needed,
    // or -1 after a fault.
    qsizetype readText();
    qsizetype readMarkup();
    qsizetype readStartTag();
    qsizetype parseStartTag();
    qsizetype readEndTag();
    qsizetype readSpecial();
    qsizetype readProcessingInstruction();

    bool emitText(QByteArrayView raw, bool resolveEntities);
    bool decodeAttribute(QByteArrayView raw, qsizetype *offset, qsizetype *length);

    XmlEventSink &m_sink;
    std::unique_ptr<QtReader> m_qtReader;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_scanFrom = 0; // where the search for the current construct's end resumes
    char m_tagQuote = 0; // open quote while scanning a start tag
    bool m_started = false; // encoding and prolog checks are behind
    bool m_rootSeen = false;
    bool m_stopped = false;
    bool m_failed = false;
    std::string m_openNames; // names of the open elements, back to back
    QVarLengthArray<qsizetype, 16> m_openStarts;
    std::string m_text; // resolved text
    std::string m_attributeText; // resolved attribute values
    XmlAttributes m_attributes;
    QVarLengthArray<QByteArrayView, 4> m_namespaceDeclarations;
};

} // namespace scenovo
