/*
 * Reads an XML document that arrives in pieces and reports its elements and text to an
 * XmlEventSink. Each addData call appends to one buffer, and process works through it from m_pos,
 * handing text to readText and markup to the reader for its kind; these return the bytes used, 0
 * to wait for more, or -1 for a fault. Open element names are kept on a stack so that end tags can
 * be checked, and closing the root stops the reader. The first bytes or the XML declaration can
 * send the whole document to a QtReader instead, before the sink has seen anything. Names and
 * texts passed to the sink may point into buffers that change later, so the sink must copy what it
 * keeps.
 */
#include "importers/WorkbookXml.h"

// The UTF-8 reader is hand-made rather than QXmlStreamReader for speed: Qt's
// reader took 550 to 900 ms for a 9.6 MB sheet. It knows only what
// spreadsheet parts use; a document in another encoding, which spreadsheet
// programs do not write, still goes through Qt's reader.

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace scenovo {

namespace {

// Spreadsheet parts nest a handful of levels; a document nested deeper than
// this is hostile and stops here rather than growing the element stack.
constexpr qsizetype maxDepth = 256;
// Removing read bytes moves the rest of the buffer down, so this is put off until a fair amount
// has gathered.
constexpr qsizetype compactAfterBytes = 64 * 1024;
// "&#x10FFFF;" with room for leading zeros.
constexpr qsizetype maxReferenceLength = 32;
// Up to this many attribute names are compared one by one; the next one brings in a set.
constexpr qsizetype maxSearchedNames = 8;

// Bits, so that one table look-up can answer several questions: a carriage return is a blank and
// also special in both text and attributes.
enum CharClass : uchar {
    spaceClass = 1,
    nameStartClass = 2,
    nameClass = 4,
    // Needs a closer look in character data: references, line ends, "]]>",
    // control characters and anything beyond ASCII.
    specialTextClass = 8,
    // The same in an attribute value, where blanks and "<" need a look too.
    specialAttributeClass = 16,
};

// Filled at compile time. The table is indexed by unsigned byte, which is why hasClass casts
// first: a plain char may be negative beyond ASCII.
struct CharClasses
{
    uchar of[256] = {};
    constexpr CharClasses()
    {
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                of[c] |= spaceClass;
            // Bytes from 0x80 up are let through as parts of a name for now; isValidName later
            // checks that they form proper characters.
            if (letter || c == '_' || c == ':' || c >= 0x80)
                of[c] |= nameStartClass | nameClass;
            if ((c >= '0' && c <= '9') || c == '-' || c == '.')
                of[c] |= nameClass;
            if (c >= 0x80 || c == '&' || c == '\r' || c == ']' || (c < 0x20 && c != '\n' && c != '\t'))
                of[c] |= specialTextClass | specialAttributeClass;
            if (c == '\n' || c == '\t' || c == '<')
                of[c] |= specialAttributeClass;
        }
    }
};
constexpr CharClasses charClasses;

bool hasClass(char c, CharClass wanted)
{
    return charClasses.of[static_cast<uchar>(c)] & wanted;
}

bool isSpace(uchar c)
{
    return charClasses.of[c] & spaceClass;
}

bool isNameStart(uchar c)
{
    return charClasses.of[c] & nameStartClass;
}

bool isNameChar(uchar c)
{
    return charClasses.of[c] & nameClass;
}

// Leaves out most control characters, the surrogates and U+FFFE and U+FFFF. It applies to
// references as well as to raw bytes, so "&#0;" is refused too.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Expects a character isXmlChar has accepted, as it checks nothing itself. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Length of the UTF-8 sequence of one XML character at the start of bytes;
// 0 when it is badly encoded or not an XML character.
qsizetype utf8CharLength(QByteArrayView bytes)
{
    // The caller must pass at least one byte.
    const auto b = [&bytes](qsizetype i) { return static_cast<uchar>(bytes.at(i)); };
    const uchar lead = b(0);
    qsizetype length = 0;
    char32_t c = 0;
    if (lead < 0x80)
        return isXmlChar(lead) ? 1 : 0;
    // C0 and C1 could only begin an overlong form, and leads above F4 would pass U+10FFFF, so
    // neither has a branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the view counts as bad, so text at the end of a piece must
    // first go through unfinishedTail.
    if (bytes.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b(i) & 0x3F);
    }
    // Rejects a character written with more bytes than it needs: E0 80 80 decodes to 0, below the
    // 0x800 that three bytes start at. The isXmlChar test below takes care of surrogates and
    // values that are too large.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    return c >= smallest && isXmlChar(c) ? length : 0;
}

// How many bytes at the end of a text run may belong to something the next
// piece completes: a reference, a multi-byte character, "\r\n" or "]]>".
qsizetype unfinishedTail(QByteArrayView run)
{
    const qsizetype size = run.size();
    qsizetype keep = 0;
    // Looks back for a "&" with no ";" after it, so "a &am" keeps its last three bytes. The search
    // is bounded, so a stray "&" cannot hold text back for good: once it lies too far behind, it
    // goes out and resolveReference refuses it.
    for (qsizetype k = size - 1; k >= 0 && k >= size - maxReferenceLength; --k) {
        if (run.at(k) == ';')
            break;
        if (run.at(k) == '&') {
            keep = size - k;
            break;
        }
    }
    // Walks back over continuation bytes to the lead byte and compares what it needs with what is
    // there. After E2 82 one byte is lacking, so both are kept; a complete character keeps none.
    for (qsizetype k = size - 1; k >= 0 && k >= size - 4; --k) {
        const auto c = static_cast<uchar>(run.at(k));
        if ((c & 0xC0) == 0x80)
            continue;
        if (c >= 0xC0) {
            const qsizetype needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (size - k < needed)
                keep = std::max(keep, size - k);
        }
        break;
    }
    // A final "\r" may be half of a line end, and one or two "]" may begin "]]>". Sent out too
    // early, the first could give two line ends and the second would slip past the check in
    // resolveRun.
    if (size >= 1 && (run.at(size - 1) == '\r' || run.at(size - 1) == ']'))
        keep = std::max<qsizetype>(keep, size >= 2 && run.at(size - 2) == ']' ? 2 : 1);
    return keep;
}

// Resolves one reference ("&...;") at the start of raw into out; returns its
// length, or 0 when it is not a reference this document may use.
qsizetype resolveReference(QByteArrayView raw, std::string &out)
{
    const qsizetype end = raw.first(std::min(raw.size(), maxReferenceLength)).indexOf(';');
    // Covers a missing ";" within the allowed length as well as the empty "&;".
    if (end < 2)
        return 0;
    const QByteArrayView name = raw.sliced(1, end - 1);
    if (hasName(name, "lt"))
        out.push_back('<');
    else if (hasName(name, "gt"))
        out.push_back('>');
    else if (hasName(name, "amp"))
        out.push_back('&');
    else if (hasName(name, "quot"))
        out.push_back('"');
    else if (hasName(name, "apos"))
        out.push_back('\'');
    else if (name.at(0) == '#') {
        // The marker for hexadecimal is a lower-case "x"; the digits themselves may be in either
        // case.
        const bool hex = name.size() > 1 && name.at(1) == 'x';
        const QByteArrayView digits = name.sliced(hex ? 2 : 1);
        if (digits.isEmpty())
            return 0;
        char32_t c = 0;
        for (const char d : digits) {
            int value = -1;
            if (d >= '0' && d <= '9')
                value = d - '0';
            else if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f')
                value = (d | 0x20) - 'a' + 10;
            if (value < 0)
                return 0;
            c = c * (hex ? 16 : 10) + static_cast<char32_t>(value);
            // Tested after each digit, which also keeps the multiplication from overflowing,
            // however many digits follow.
            if (c > 0x10FFFF)
                return 0;
        }
        if (!isXmlChar(c))
            return 0;
        appendUtf8(out, c);
    } else {
        // With document types refused, a document cannot define entities of its own, so other
        // names are faults.
        return 0;
    }
    return end + 1;
}

// Decides what resolveRun lets pass: "&" is plain text in CDATA, "]]>" is a fault in text, and "<"
// is a fault in an attribute.
enum class RunKind { text, cdata, attribute };

// Checks a run of character data and writes it out resolved: references
// (not in CDATA), line ends as "\n" (blanks as " " in an attribute).
bool resolveRun(QByteArrayView raw, RunKind kind, std::string &out)
{
    // Appends to out without clearing it, since attribute values share one buffer. After a false
    // return out may hold part of the run.
    const qsizetype size = raw.size();
    for (qsizetype i = 0; i < size;) {
        const auto c = static_cast<uchar>(raw.at(i));
        if (c == '&' && kind != RunKind::cdata) {
            // A resolved character goes straight to out and is not looked at again, so "&#10;" in
            // an attribute stays a line end while a raw one becomes a blank.
            const qsizetype length = resolveReference(raw.sliced(i), out);
            if (length == 0)
                return false;
            i += length;
        } else if (c == '\r') {
            out.push_back(kind == RunKind::attribute ? ' ' : '\n');
            // "\r\n" counts as one line end, so it gives one character and not two.
            i += i + 1 < size && raw.at(i + 1) == '\n' ? 2 : 1;
        } else if (kind == RunKind::attribute && (c == '\n' || c == '\t')) {
            out.push_back(' ');
            ++i;
        } else if (kind == RunKind::attribute && c == '<') {
            return false;
        } else if (kind == RunKind::text && c == ']' && raw.sliced(i).startsWith("]]>")) {
            return false;
        } else if (c < 0x80) {
            if (!isXmlChar(c))
                return false;
            out.push_back(static_cast<char>(c));
            ++i;
        } else {
            const qsizetype length = utf8CharLength(raw.sliced(i));
            if (length == 0)
                return false;
            out.append(raw.data() + i, static_cast<size_t>(length));
            i += length;
        }
    }
    return true;
}

// True when a run needs no resolving at all, the usual case for cell values.
bool isPlainRun(QByteArrayView raw, RunKind kind)
{
    // A special byte does not mean a fault, just that resolveRun has to look. A lone "]" takes
    // that way and comes out unchanged.
    const CharClass special = kind == RunKind::attribute ? specialAttributeClass : specialTextClass;
    for (const char c : raw) {
        if (hasClass(c, special))
            return false;
    }
    return true;
}

bool isValidName(QByteArrayView name)
{
    if (name.isEmpty() || !isNameStart(static_cast<uchar>(name.at(0))))
        return false;
    for (qsizetype i = 0; i < name.size();) {
        const auto c = static_cast<uchar>(name.at(i));
        if (c >= 0x80) {
            // Beyond ASCII, any properly encoded XML character is accepted in a name.
            const qsizetype length = utf8CharLength(name.sliced(i));
            if (length == 0)
                return false;
            i += length;
            continue;
        }
        if (!isNameChar(c))
            return false;
        ++i;
    }
    return true;
}

QByteArrayView trimmedSpaces(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(static_cast<uchar>(text.at(begin))))
        ++begin;
    while (end > begin && isSpace(static_cast<uchar>(text.at(end - 1))))
        --end;
    return text.sliced(begin, end - begin);
}

// The encoding named by an XML declaration's content, if any.
std::optional<QByteArray> declaredEncoding(QByteArrayView declaration)
{
    const qsizetype at = declaration.indexOf("encoding");
    // Three outcomes: nothing when no encoding is named, which leaves the document with the fast
    // reader; the name in lower case; or an empty name when the declaration is malformed, which is
    // not UTF-8 to the caller and so leaves the decision to Qt's reader.
    if (at < 0)
        return std::nullopt;
    QByteArrayView rest = trimmedSpaces(declaration.sliced(at + 8));
    if (!rest.startsWith('='))
        return QByteArray();
    rest = trimmedSpaces(rest.sliced(1));
    if (rest.isEmpty() || (rest.at(0) != '"' && rest.at(0) != '\''))
        return QByteArray();
    const qsizetype close = rest.indexOf(rest.at(0), 1);
    if (close < 0)
        return QByteArray();
    return rest.sliced(1, close - 1).toByteArray().toLower();
}

} // namespace

// The platform's reader, for what the fast path leaves to it.
class WorkbookXmlReader::QtReader
{
public:
    explicit QtReader(XmlEventSink &sink)
        : m_sink(sink)
    { }

    // Returns false once the document has ended; *failed tells a fault.
    bool addData(QByteArrayView bytes, bool *failed)
    {
        // Keeps its state between calls, so each piece is passed once and readNext carries on
        // where it ran out.
        m_reader.addData(bytes.toByteArray());
        for (;;) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            switch (token) {
            case QXmlStreamReader::Invalid:
                // Running out of input is how Qt's reader asks for more, not a fault.
                if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                    return true;
                *failed = true;
                return false;
            case QXmlStreamReader::EndDocument:
                return false;
            case QXmlStreamReader::DTD:
                // No spreadsheet writes one; refusing it keeps entity expansion out.
                *failed = true;
                return false;
            case QXmlStreamReader::StartElement: {
                const QByteArray name = m_reader.qualifiedName().toUtf8();
                const QXmlStreamAttributes attributes = m_reader.attributes();
                // The UTF-8 copies are all made first and then viewed by m_attributes, so this
                // list has to live until startElement returns.
                QList<QByteArray> texts;
                for (const QXmlStreamAttribute &attribute : attributes) {
                    texts.append(attribute.qualifiedName().toUtf8());
                    texts.append(attribute.value().toUtf8());
                }
                m_attributes.clear();
                for (qsizetype i = 0; i + 1 < texts.size(); i += 2)
                    m_attributes.append({texts.at(i), texts.at(i + 1)});
                m_sink.startElement(name, m_attributes);
                break;
            }
            case QXmlStreamReader::EndElement:
                m_sink.endElement(m_reader.qualifiedName().toUtf8());
                break;
            case QXmlStreamReader::Characters:
                m_sink.characters(m_reader.text().toUtf8());
                break;
            // Comments, processing instructions and the document start produce no event, the same
            // as on the fast path.
            default:
                break;
            }
        }
    }

private:
    XmlEventSink &m_sink;
    QXmlStreamReader m_reader;
    XmlAttributes m_attributes;
};

WorkbookXmlReader::WorkbookXmlReader(XmlEventSink &sink)
    : m_sink(sink)
{ }

// Defined here because destroying the owned QtReader needs its full type, which the header does
// not have.
WorkbookXmlReader::~WorkbookXmlReader() = default;

// Stopping without the failed flag is the normal end, after the root element has closed.
void WorkbookXmlReader::fail()
{
    m_stopped = true;
    m_failed = true;
}

void WorkbookXmlReader::addData(QByteArrayView bytes)
{
    // Anything after the root element or after a fault is ignored.
    if (m_stopped)
        return;
    if (m_qtReader) {
        bool failed = false;
        if (!m_qtReader->addData(bytes, &failed)) {
            m_stopped = true;
            m_failed = failed;
        }
        return;
    }
    // The prolog is kept whole, in case it sends the document to the Qt reader.
    if (m_rootSeen && m_pos > 0 && (m_pos >= compactAfterBytes || m_pos == m_buffer.size())) {
        // Drops what has been read. m_scanFrom is an offset into the same buffer and has to move
        // with it: with 70000 bytes removed, 70500 becomes 500. Its 0 means that no search is
        // under way and stays as it is.
        m_buffer.remove(0, m_pos);
        if (m_scanFrom > 0)
            m_scanFrom -= m_pos;
        m_pos = 0;
    }
    // May reallocate, so no view into the buffer survives from one call to the next.
    m_buffer.append(bytes);
    process();
}

// Passes on the buffer from its very first byte, mark and declaration included, since Qt's reader
// has to work out the encoding itself. This must happen before the first element has been
// reported, or the sink would get it twice.
bool WorkbookXmlReader::startQtReader()
{
    m_qtReader = std::make_unique<QtReader>(m_sink);
    bool failed = false;
    if (!m_qtReader->addData(m_buffer, &failed)) {
        m_stopped = true;
        m_failed = failed;
    }
    m_buffer.clear();
    m_pos = 0;
    return false;
}

void WorkbookXmlReader::process()
{
    if (!m_started) {
        const QByteArrayView head(m_buffer);
        // Waits while the bytes so far could still grow into the UTF-8 byte order mark; an empty
        // buffer is covered too.
        if (head.size() < 3 && QByteArrayView("\xEF\xBB\xBF").startsWith(head))
            return;
        if (head.size() < 2)
            return;
        const auto b0 = static_cast<uchar>(head.at(0));
        const auto b1 = static_cast<uchar>(head.at(1));
        // UTF-16 (with or without its byte order mark) and anything wider.
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF) || b0 == 0 || b1 == 0) {
            startQtReader();
            return;
        }
        if (head.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        // Set only once the choice is made, so a start that is too short is looked at again with
        // the next piece.
        m_started = true;
    }
    while (!m_stopped && !m_qtReader && m_pos < m_buffer.size()) {
        const qsizetype consumed = m_buffer.at(m_pos) == '<' ? readMarkup() : readText();
        if (consumed < 0) {
            fail();
            return;
        }
        // Either the construct is unfinished and is retried from m_pos with more data, or the
        // document has just gone to Qt's reader.
        if (consumed == 0)
            return;
        m_pos += consumed;
        // The offset belonged to the construct just read; left in place, it would make the next
        // one start its search too late.
        m_scanFrom = 0;
    }
}

qsizetype WorkbookXmlReader::readText()
{
    const QByteArrayView rest = QByteArrayView(m_buffer).sliced(m_pos);
    const auto *found = static_cast<const char *>(std::memchr(rest.data(), '<', size_t(rest.size())));
    const qsizetype lt = found ? found - rest.data() : -1;
    QByteArrayView run = lt < 0 ? rest : rest.first(lt);
    // Blanks between the prolog, comments and the root element are used up without an event.
    if (m_openStarts.isEmpty()) {
        // Outside the root element only blanks may stand.
        for (const char c : run) {
            if (!isSpace(static_cast<uchar>(c)))
                return -1;
        }
        return run.size();
    }
    // The text so far goes out now, so a long text never waits whole.
    if (lt < 0)
        run.chop(unfinishedTail(run));
    // The whole run may be an unfinished tail; it then waits for the next piece.
    if (run.isEmpty())
        return 0;
    return emitText(run, true) ? run.size() : -1;
}

bool WorkbookXmlReader::emitText(QByteArrayView raw, bool resolveEntities)
{
    // CDATA is checked for valid characters and has its line ends evened out, but its "&" stays as
    // written.
    const RunKind kind = resolveEntities ? RunKind::text : RunKind::cdata;
    if (isPlainRun(raw, kind)) {
        // The usual way: the sink gets a view of the buffer itself, with no copy made.
        m_sink.characters(raw);
        return true;
    }
    m_text.clear();
    if (!resolveRun(raw, kind, m_text))
        return false;
    m_sink.characters(QByteArrayView(m_text.data(), qsizetype(m_text.size())));
    return true;
}

qsizetype WorkbookXmlReader::readMarkup()
{
    // The second byte decides what kind of markup this is.
    if (m_buffer.size() - m_pos < 2)
        return 0;
    switch (m_buffer.at(m_pos + 1)) {
    case '/':
        return readEndTag();
    case '?':
        return readProcessingInstruction();
    case '!':
        return readSpecial();
    default:
        return readStartTag();
    }
}

qsizetype WorkbookXmlReader::readStartTag()
{
    // An m_scanFrom of 0 means that this tag has not yet turned out to be a long one.
    if (m_scanFrom == 0) {
        const qsizetype consumed = parseStartTag();
        // A short unfinished tag is simply read again with more data.
        if (consumed != 0 || m_buffer.size() - m_pos < 4096)
            return consumed;
        // From here on the tag is no longer parsed again for each piece, which would cost its
        // whole length every time.
        m_scanFrom = m_pos + 1;
        m_tagQuote = 0;
    }
    // A long tag: its end is found once, resuming where each piece stopped,
    // so a hostile one costs no more than its length.
    const qsizetype size = m_buffer.size();
    const char *data = m_buffer.constData();
    qsizetype i = m_scanFrom;
    char quote = m_tagQuote;
    for (; i < size; ++i) {
        const char c = data[i];
        if (quote) {
            // Quotes are tracked because ">" may stand inside a value, as in a="x>y", without
            // ending the tag. The quote still open is saved in m_tagQuote, so the next piece
            // resumes in the same state.
            if (c == quote)
                quote = 0;
            else if (c == '<')
                return -1;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        } else if (c == '<') {
            return -1;
        }
    }
    if (i == size) {
        m_scanFrom = size;
        m_tagQuote = quote;
        return 0;
    }
    m_tagQuote = 0;
    // The closing ">" is now in the buffer, so one pass can read the whole tag.
    return parseStartTag();
}

// Reads the tag from its start each time and changes neither the element stack nor the sink before
// the whole tag has proved sound. That is why it may return 0 at any point and simply be called
// again.
qsizetype WorkbookXmlReader::parseStartTag()
{
    const char *const data = m_buffer.constData();
    const char *const end = data + m_buffer.size();
    const char *p = data + m_pos + 1;

    // The name's length, 0 when the buffer ends first, -1 when it is no name.
    const auto scanName = [&p, end]() -> qsizetype {
        if (p == end)
            return 0;
        if (!isNameStart(static_cast<uchar>(*p)))
            return -1;
        const char *start = p;
        // Gathers the bits of all bytes, so a single test afterwards tells whether any of them
        // lies beyond ASCII.
        uchar high = 0;
        while (p < end && isNameChar(static_cast<uchar>(*p)))
            high |= static_cast<uchar>(*p++);
        // A name that reaches the end of the buffer may go on in the next piece.
        if (p == end)
            return 0;
        // Bytes beyond ASCII must make valid characters.
        if ((high & 0x80) && !isValidName(QByteArrayView(start, p - start)))
            return -1;
        return p - start;
    };
    const auto skipSpaces = [&p, end] {
        const char *start = p;
        while (p < end && isSpace(static_cast<uchar>(*p)))
            ++p;
        return p != start;
    };

    const char *nameStart = p;
    const qsizetype nameLength = scanName();
    if (nameLength <= 0)
        return nameLength;
    const QByteArrayView name(nameStart, nameLength);

    // Resolved values go to one buffer, viewed once it has stopped growing.
    struct Resolved
    {
        // Offsets rather than views, because m_attributeText may move as later values are added.
        // For "a&amp;b" and "c&lt;d" the buffer holds "a&bc<d", with offsets 0 and 3 and a length
        // of 3 each.
        qsizetype index;
        qsizetype offset;
        qsizetype length;
    };
    QVarLengthArray<Resolved, 4> resolved;
    m_attributes.clear();
    m_attributeText.clear();
    m_namespaceDeclarations.clear();
    // The names of a tag are searched one by one while they are few, through a
    // set once there are many, so a tag with a hostile number of attributes
    // costs no more than its length.
    std::optional<std::unordered_set<std::string_view>> names;
    const auto isRepeated = [this, &names](QByteArrayView name) {
        const auto view = [](QByteArrayView bytes) { return std::string_view(bytes.data(), size_t(bytes.size())); };
        if (!names) {
            // The first eight names are compared directly. The ninth fills the set with those
            // before it, and from then on insert both tests and records a name.
            if (m_attributes.size() + m_namespaceDeclarations.size() < maxSearchedNames)
                return m_attributes.value(name).has_value() || m_namespaceDeclarations.contains(name);
            names.emplace();
            for (qsizetype i = 0; i < m_attributes.size(); ++i)
                names->insert(view(m_attributes.at(i).qualifiedName));
            for (const QByteArrayView declaration : m_namespaceDeclarations)
                names->insert(view(declaration));
        }
        return !names->insert(view(name)).second;
    };
    bool selfClosing = false;
    for (;;) {
        // Remembered for the check further down: a blank is needed before an attribute but not
        // before ">" or "/>".
        const bool spaced = skipSpaces();
        if (p == end)
            return 0;
        if (*p == '>')
            break;
        if (*p == '/') {
            if (p + 1 == end)
                return 0;
            if (p[1] != '>')
                return -1;
            selfClosing = true;
            ++p;
            break;
        }
        if (!spaced)
            return -1; // attributes are separated by blanks
        const char *attributeStart = p;
        const qsizetype attributeLength = scanName();
        if (attributeLength <= 0)
            return attributeLength;
        const QByteArrayView attributeName(attributeStart, attributeLength);
        skipSpaces();
        if (p == end)
            return 0;
        if (*p != '=')
            return -1;
        ++p;
        skipSpaces();
        if (p == end)
            return 0;
        if (*p != '"' && *p != '\'')
            return -1;
        const char quote = *p++;
        const auto *close = static_cast<const char *>(std::memchr(p, quote, size_t(end - p)));
        // The value may go on in the next piece. Other faults in it show up once it is complete.
        if (!close)
            return 0;
        const QByteArrayView raw(p, close - p);
        p = close + 1;
        // Namespace declarations are included here, so writing the same one twice is a fault as
        // well.
        if (isRepeated(attributeName))
            return -1;
        // Namespace declarations are not attributes, as QXmlStreamReader has it.
        const bool declaresNamespace
            = attributeName.startsWith("xmlns") && (attributeName.size() == 5 || attributeName.at(5) == ':');
        if (declaresNamespace) {
            // The value is not passed on, but it still has to be well formed.
            if (!isPlainRun(raw, RunKind::attribute)) {
                std::string ignored;
                if (!resolveRun(raw, RunKind::attribute, ignored))
                    return -1;
            }
            m_namespaceDeclarations.append(attributeName);
        } else if (isPlainRun(raw, RunKind::attribute)) {
            m_attributes.append({attributeName, raw});
        } else {
            const auto offset = qsizetype(m_attributeText.size());
            if (!resolveRun(raw, RunKind::attribute, m_attributeText))
                return -1;
            // The index is taken before the append below, so it is the position the new attribute
            // is about to get.
            resolved.append({m_attributes.size(), offset, qsizetype(m_attributeText.size()) - offset});
            m_attributes.append({attributeName, {}});
        }
    }
    // The buffer no longer grows, so views into it now stay valid until the next start tag is
    // parsed.
    for (const Resolved &value : resolved)
        m_attributes.setValue(value.index, QByteArrayView(m_attributeText.data() + value.offset, value.length));

    // Checked before the sink hears of the element, and for self-closing ones too.
    if (m_openStarts.size() >= maxDepth)
        return -1;
    m_rootSeen = true;
    const qsizetype consumed = p + 1 - (data + m_pos);
    m_sink.startElement(name, m_attributes);
    // A self-closing element sends both events at once and never enters the stack; as the root, it
    // ends the document.
    if (selfClosing) {
        m_sink.endElement(name);
        if (m_openStarts.isEmpty())
            m_stopped = true;
    } else {
        // The names are stored end to end with their starting points. Inside "worksheet" and "row"
        // the text is "worksheetrow" and the starts are 0 and 9. They are copied because the
        // buffer may drop the start tag before its end tag arrives.
        m_openStarts.append(qsizetype(m_openNames.size()));
        m_openNames.append(name.data(), size_t(name.size()));
    }
    return consumed;
}

qsizetype WorkbookXmlReader::readEndTag()
{
    const QByteArrayView rest = QByteArrayView(m_buffer).sliced(m_pos);
    // The search resumes where the last one gave up; 2 is the length of "</".
    const qsizetype from = std::max<qsizetype>(2, m_scanFrom - m_pos);
    const auto *found = static_cast<const char *>(std::memchr(rest.data() + from, '>', size_t(rest.size() - from)));
    const qsizetype gt = found ? found - rest.data() : -1;
    if (gt < 0) {
        m_scanFrom = m_buffer.size();
        return 0;
    }
    QByteArrayView name = rest.sliced(2, gt - 2);
    // Blanks are allowed after the name, as in "</row >". Before the name they stay, and the
    // comparison then fails.
    while (!name.isEmpty() && isSpace(static_cast<uchar>(name.back())))
        name.chop(1);
    if (m_openStarts.isEmpty())
        return -1;
    // The innermost open name runs from its start to the end of m_openNames, so with the starts 0
    // and 9 and 12 bytes stored, its length is 3.
    const qsizetype start = m_openStarts.back();
    const auto openLength = qsizetype(m_openNames.size()) - start;
    if (openLength != name.size() || std::memcmp(m_openNames.data() + start, name.data(), size_t(openLength)) != 0)
        return -1;
    m_sink.endElement(name);
    m_openStarts.pop_back();
    // Cuts the name off again, which leaves the enclosing element's name at the end.
    m_openNames.resize(size_t(start));
    if (m_openStarts.isEmpty())
        m_stopped = true;
    return gt + 1;
}

qsizetype WorkbookXmlReader::readProcessingInstruction()
{
    const QByteArrayView rest = QByteArrayView(m_buffer).sliced(m_pos);
    // Goes back one byte, since the "?" may have been the last byte of the previous piece.
    // Starting no earlier than 2 keeps "<?>" from counting as closed.
    const qsizetype end = rest.indexOf("?>", std::max<qsizetype>(2, m_scanFrom - m_pos - 1));
    if (end < 0) {
        m_scanFrom = m_buffer.size();
        return 0;
    }
    const QByteArrayView content = rest.sliced(2, end - 2);
    qsizetype targetEnd = 0;
    while (targetEnd < content.size() && !isSpace(static_cast<uchar>(content.at(targetEnd))))
        ++targetEnd;
    const QByteArrayView target = content.first(targetEnd);
    if (!isValidName(target))
        return -1;
    // The declaration may stand only at the very start, after a byte order mark if there is one.
    // Comparing m_pos with that place works because addData keeps the prolog whole.
    if (target.compare("xml", Qt::CaseInsensitive) == 0) {
        const qsizetype documentStart = m_buffer.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        if (target != "xml" || m_rootSeen || m_pos != documentStart)
            return -1;
        const std::optional<QByteArray> encoding = declaredEncoding(content.sliced(targetEnd));
        if (encoding && *encoding != "utf-8" && *encoding != "utf8") {
            // Returning 0 ends the loop in process, which suits the emptied buffer. Nothing has
            // been reported yet at this point.
            startQtReader();
            return 0;
        }
    }
    return end + 2;
}

qsizetype WorkbookXmlReader::readSpecial()
{
    const QByteArrayView rest = QByteArrayView(m_buffer).sliced(m_pos);
    static constexpr QByteArrayView comment("<!--");
    static constexpr QByteArrayView cdata("<![CDATA[");
    static constexpr QByteArrayView doctype("<!DOCTYPE");
    // A short beginning such as "<!-" could still become one of these, so it waits instead of
    // being taken for a fault.
    for (const QByteArrayView opening : {comment, cdata, doctype}) {
        if (rest.size() < opening.size() && opening.startsWith(rest))
            return 0;
    }
    if (rest.startsWith(comment)) {
        // "--" may only close a comment.
        const qsizetype dashes = rest.indexOf("--", std::max<qsizetype>(4, m_scanFrom - m_pos - 1));
        // The byte after "--" decides, so it has to be present. Otherwise the search is set to
        // find the same dashes again, or to go on from the end when there were none.
        if (dashes < 0 || dashes + 2 >= rest.size()) {
            m_scanFrom = m_pos + std::max<qsizetype>(4, dashes < 0 ? rest.size() : dashes);
            return 0;
        }
        return rest.at(dashes + 2) == '>' ? dashes + 3 : -1;
    }
    if (rest.startsWith(cdata)) {
        if (m_openStarts.isEmpty())
            return -1;
        // Goes back two bytes, as "]]" may already have come with the previous piece.
        const qsizetype end = rest.indexOf("]]>", std::max<qsizetype>(cdata.size(), m_scanFrom - m_pos - 2));
        if (end < 0) {
            m_scanFrom = m_buffer.size();
            return 0;
        }
        // Unlike ordinary text, a CDATA section goes out in one part once its end is found, so
        // nothing has to be held back. An empty one gives no event.
        const QByteArrayView content = rest.sliced(cdata.size(), end - cdata.size());
        if (!content.isEmpty() && !emitText(content, false))
            return -1;
        return end + 3;
    }
    // A document type declaration is a fault: workbook parts never carry one,
    // and its entities could expand a small file without bound.
    return -1;
}

} // namespace scenovo
