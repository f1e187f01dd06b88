/*
 * Feeds small XML documents to WorkbookXmlReader and checks the order of events, the fault flag
 * and which reader did the work. read() gives a fresh reader its input whole or in pieces and
 * returns what a Recorder heard as an Outcome, so two runs can be compared as plain string lists.
 * utf16() turns a document into one the QXmlStreamReader path takes, which makes Qt the reference
 * for the reader's own path. The wellFormed documents are shared by the comparison, piece-size and
 * damage tests.
 */
#include "importers/WorkbookXml.h"

#include "Mutations.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string_view>

using namespace scenovo;
using namespace Qt::StringLiterals;

namespace {

// Writes what it hears as one line per event; consecutive texts are joined,
// since a text may come in pieces.
class Recorder : public XmlEventSink
{
public:
    QStringList events;
    // Drops text events, so documents that break in the middle of a text can be compared by their
    // tags alone.
    bool elementsOnly = false;

    void startElement(QByteArrayView name, const XmlAttributes &attributes) override
    {
        QString line = u'<' + QString::fromUtf8(name);
        for (qsizetype i = 0; i < attributes.size(); ++i)
            line += u' ' + QString::fromUtf8(attributes.at(i).qualifiedName) + u"=["
                + QString::fromUtf8(attributes.at(i).value) + u']';
        events.append(line + u'>');
    }
    void endElement(QByteArrayView name) override { events.append(u"</" + QString::fromUtf8(name) + u'>'); }
    void characters(QByteArrayView text) override
    {
        if (elementsOnly)
            return;
        const QString piece = QString::fromUtf8(text);
        // A text line ends in a bracket, so a further piece goes in before it: "T[ab]" and "c"
        // give "T[abc]". Tag lines begin with "<" and cannot be taken for text.
        if (!events.isEmpty() && events.last().startsWith(u"T["))
            events.last().insert(events.last().size() - 1, piece);
        else
            events.append(u"T[" + piece + u']');
    }
};

struct Outcome
{
    QStringList events;
    bool failed = false;
    bool qtReader = false;
    bool stopped = false;
};

// A piece size of zero or less means one addData() call with everything. Otherwise the last piece
// may be shorter: 10 bytes in pieces of 7 arrive as 7 and 3. The flags are taken after the last
// piece, with no closing call.
Outcome read(const QByteArray &document, qsizetype pieceSize = 0, bool elementsOnly = false)
{
    Recorder recorder;
    recorder.elementsOnly = elementsOnly;
    WorkbookXmlReader reader(recorder);
    if (pieceSize <= 0) {
        reader.addData(document);
    } else {
        for (qsizetype at = 0; at < document.size(); at += pieceSize)
            reader.addData(QByteArrayView(document).sliced(at, std::min(pieceSize, document.size() - at)));
    }
    return {recorder.events, reader.hasFailed(), reader.usesQtReader(), reader.hasStopped()};
}

// The same document as UTF-16 with its byte order mark: only QXmlStreamReader reads those.
QByteArray utf16(const QByteArray &document)
{
    // The length is given because the bytes are raw data, not text; they are the little-endian
    // mark.
    QByteArray bytes("\xFF\xFE", 2);
    QString text = QString::fromUtf8(document);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The declaration has to agree with the new bytes. Just this spelling with double quotes is
    // replaced, so a document that declares UTF-8 in another way would keep its old claim.
    text.replace(u"encoding=\"UTF-8\""_s, u"encoding=\"UTF-16\""_s);
    // The size counts UTF-16 units of two bytes, so a character outside the basic plane takes four
    // bytes. The units are copied in memory order, which matches the mark on a little-endian host.
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

// Tests address entries 1 and 2 by index and pair entries with damage by position, so new
// documents belong at the end. Each must be free of faults and must not declare a document type.
const QByteArray wellFormed[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>0.875</v></c></row></sheetData></worksheet>",
    "<a x='1' y = \"2\" z='&lt;&amp;&gt;&quot;&apos;'>t&#65;&#x42;&#x10348;</a>",
    "<a x=' 1\t2\n3\r\n4 ' e='&#10;&#9;'>line\r\nnext\rlast</a>",
    "<a><!-- a comment --><?pi some data?>x<![CDATA[<not markup> & ]]]>y<b/><c></c></a>",
    "\xEF\xBB\xBF<a>caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\xB8</a>",
    "<x:sst xmlns:x=\"urn:x\"><x:si><x:t>prefixed</x:t></x:si></x:sst>",
    "  \n<a>  <b>\n</b>  </a>\n<!-- after -->",
    "<\xC3\xA9l\xC3\xA9ment attr\xC3\xAD=\"v\">x</\xC3\xA9l\xC3\xA9ment>",
    "<a gt='1>2'>t</a >",
};

} // namespace

TEST(WorkbookXmlReader, ReadsWhatQXmlStreamReaderReads)
{
    for (const QByteArray &document : wellFormed) {
        const Outcome fast = read(document);
        const Outcome qt = read(utf16(document));
        EXPECT_FALSE(fast.qtReader);
        EXPECT_TRUE(qt.qtReader);
        EXPECT_FALSE(fast.failed) << document.constData();
        EXPECT_FALSE(qt.failed) << document.constData();
        EXPECT_EQ(fast.events, qt.events) << document.constData();
    }
    // Exact results are pinned for two documents, since the comparison above would also pass if
    // both readers made the same mistake. Here decimal 65 is "A" and hexadecimal 42 is "B".
    EXPECT_EQ(
        read(wellFormed[1]).events, (QStringList {u"<a x=[1] y=[2] z=[<&>\"']>"_s, u"T[tAB\U00010348]"_s, u"</a>"_s}));
    // Inside a value, a written tab, line feed or CR LF pair becomes one space, while the
    // references for line feed and tab keep their characters. In text, CR LF and a lone CR both
    // become a line feed.
    EXPECT_EQ(read(wellFormed[2]).events,
        (QStringList {u"<a x=[ 1 2 3 4 ] e=[\n\t]>"_s, u"T[line\nnext\nlast]"_s, u"</a>"_s}));
}

TEST(WorkbookXmlReader, PiecesOfAnySizeGiveTheSameEvents)
{
    // The value is over 150 KiB long and has a ">" in its middle, so a tag's end cannot be found
    // by looking for the next ">" without regard to quotes.
    QByteArray longTag = "<a><b v='";
    longTag += QByteArray(100 * 1024, 'x') + ">" + QByteArray(50 * 1024, 'y') + "'/>";
    longTag += QByteArray(70 * 1024, 'z') + "&amp;" + QByteArray(10, 'z') + "</a>";
    QList<QByteArray> documents(std::begin(wellFormed), std::end(wellFormed));
    documents.append(longTag);
    for (const QByteArray &document : documents) {
        const Outcome whole = read(document);
        for (const qsizetype piece : {1, 2, 7, 1000}) {
            // The long document is above 220 KiB; pieces of one or two bytes would mean over a
            // hundred thousand calls for it.
            if (piece < 7 && document.size() > 10000)
                continue;
            const Outcome pieces = read(document, piece);
            EXPECT_EQ(pieces.events, whole.events) << piece << " " << document.left(60).constData();
            EXPECT_FALSE(pieces.failed);
        }
    }
    // The five are the start of a, the start and end of b, one joined text and the end of a.
    ASSERT_EQ(read(longTag, 1000).events.size(), 5);
}

TEST(WorkbookXmlReader, StopsAtTheFirstFault)
{
    // The expected elements are the tags reported before the fault. A tag that is itself faulty is
    // not among them: a repeated attribute on b leaves just the start of a.
    const struct
    {
        const char *what;
        QByteArray document;
        QStringList elements;
        bool failed;
    } cases[] = {
        {"mismatched end tag", "<a><b>x</c><d/></a>", {u"<a>"_s, u"<b>"_s}, true},
        {"unknown entity", "<a><b/><c>x&nbsp;</c></a>", {u"<a>"_s, u"<b>"_s, u"</b>"_s, u"<c>"_s}, true},
        {"bare ampersand", "<a><b/>x & y</a>", {u"<a>"_s, u"<b>"_s, u"</b>"_s}, true},
        {"less-than in a value", "<a><b x='1<2'/></a>", {u"<a>"_s}, true},
        {"attribute twice", "<a><b x='1' x='2'/></a>", {u"<a>"_s}, true},
        {"unquoted value", "<a><b x=1/></a>", {u"<a>"_s}, true},
        {"attributes not apart", "<a><b x='1'y='2'/></a>", {u"<a>"_s}, true},
        {"control character", "<a><b>x\x01y</b></a>", {u"<a>"_s, u"<b>"_s}, true},
        {"CDATA end in text", "<a><b>x]]>y</b></a>", {u"<a>"_s, u"<b>"_s}, true},
        {"text before the root", "junk<a/>", {}, true},
        {"bad name", "<a><1b/></a>", {u"<a>"_s}, true},
        {"double dash in a comment", "<a><!-- x -- y --><b/></a>", {u"<a>"_s}, true},
        {"late XML declaration", "<a><?xml version='1.0'?><b/></a>", {u"<a>"_s}, true},
        {"invalid character reference", "<a><b/>&#0;</a>", {u"<a>"_s, u"<b>"_s, u"</b>"_s}, true},
        {"end tag without start", "</a>", {}, true},
        // The root's end is the document's end; what follows is not read.
        {"second root", "<a/><b/>", {u"<a>"_s, u"</a>"_s}, false},
    };
    for (const auto &c : cases) {
        // Each case runs four ways: as UTF-8 and UTF-16, whole and byte by byte. Single bytes cut
        // every UTF-16 unit in half.
        for (const QByteArray &document : {c.document, utf16(c.document)}) {
            for (const qsizetype piece : {0, 1}) {
                const Outcome outcome = read(document, piece, true);
                // QXmlStreamReader misses a "]]>" that arrives split over pieces.
                if (outcome.qtReader && piece == 1 && std::string_view(c.what) == "CDATA end in text")
                    continue;
                EXPECT_EQ(outcome.events, c.elements) << c.what << (outcome.qtReader ? " (Qt)" : "");
                // QXmlStreamReader also calls what follows the root a fault.
                if (!outcome.qtReader || c.failed) {
                    EXPECT_EQ(outcome.failed, c.failed) << c.what;
                }
            }
        }
    }
}

TEST(WorkbookXmlReader, RefusesBadUtf8AndDeepNesting)
{
    // In order: bytes that UTF-8 never uses, a lead byte without its continuation, an overlong
    // zero, a surrogate, a value above U+10FFFF, and U+FFFE, which is proper UTF-8 but not an XML
    // character.
    for (const QByteArray &bad : {QByteArray("\xFF\xFE"), QByteArray("\xC3"), QByteArray("\xE0\x80\x80"),
             QByteArray("\xED\xA0\x80"), QByteArray("\xF4\x90\x80\x80"), QByteArray("\xEF\xBF\xBE")}) {
        // Fed byte by byte, so a bad sequence is split over calls and has to be recognised from
        // its parts.
        const Outcome outcome = read("<a><b>ok</b><c>x" + bad + "y</c></a>", 1, true);
        EXPECT_TRUE(outcome.failed) << bad.toHex().constData();
        EXPECT_EQ(outcome.events, (QStringList {u"<a>"_s, u"<b>"_s, u"</b>"_s, u"<c>"_s}));
    }

    QByteArray deep;
    for (int i = 0; i < 300; ++i)
        deep += "<d>";
    const Outcome outcome = read(deep);
    EXPECT_TRUE(outcome.failed);
    // Of the 300 nested start tags 256 are reported; the 257th is the fault.
    EXPECT_EQ(outcome.events.size(), 256);
}

TEST(WorkbookXmlReader, DocumentTypesAreRefusedAndOtherEncodingsGoToQt)
{
    Outcome outcome = read("<!DOCTYPE a [<!ENTITY e 'EE'>]><a>&e;</a>");
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(outcome.events.isEmpty()) << outcome.events.join(u' ').toStdString();

    // The byte E9 is a letter in ISO-8859-1 but is broken UTF-8 before "<". Pieces of three bytes
    // also split the declaration that names the encoding.
    outcome = read("<?xml version='1.0' encoding='ISO-8859-1'?><a>caf\xE9</a>", 3);
    EXPECT_TRUE(outcome.qtReader);
    EXPECT_EQ(outcome.events, (QStringList {u"<a>"_s, u"T[caf\u00e9]"_s, u"</a>"_s}));

    // Through the Qt reader too, a document type ends reading before any entity expands.
    outcome = read("<?xml version='1.0' encoding='ISO-8859-1'?><!DOCTYPE a [<!ENTITY e 'EE'>]><a>&e;</a>");
    EXPECT_TRUE(outcome.qtReader);
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(outcome.events.isEmpty());

    // Entities that expand without end stop with a fault rather than fill memory.
    QByteArray laughs = "<!DOCTYPE a [<!ENTITY l0 'ha'>";
    // Each entity names the previous one twice, so the last would expand to 2^29 copies of "ha", a
    // gigabyte of text from a document of little more than a kilobyte.
    for (int i = 1; i < 30; ++i)
        laughs += "<!ENTITY l" + QByteArray::number(i) + " '&l" + QByteArray::number(i - 1) + ";&l"
            + QByteArray::number(i - 1) + ";'>";
    laughs += "]><a>&l29;</a>";
    outcome = read(laughs, 0, true);
    EXPECT_TRUE(outcome.failed);
}

TEST(WorkbookXmlReader, RepeatedNamesFoundInTagsWithManyAttributes)
{
    // Enough names that searching each against all the others would take minutes.
    constexpr int count = 20000;
    QByteArray names;
    for (int i = 0; i < count; ++i)
        names += " a" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
    const struct
    {
        const char *what;
        QByteArray extra;
        bool failed;
    } cases[] = {
        {"all different", " xmlns:p='urn:p' b='&amp;'", false},
        {"first attribute again last", " a0='again'", true},
        {"an attribute repeated next to itself", " b='1' b='2'", true},
        {"namespace declared twice far apart", " xmlns:p='urn:p'" + names + " xmlns:p='urn:q'", true},
    };
    for (const auto &c : cases) {
        const Outcome outcome = read("<r><c" + names + c.extra + "/></r>", 0, true);
        EXPECT_EQ(outcome.failed, c.failed) << c.what;
        // A refused tag leaves just the start of r; an accepted one gives the start and end of
        // both elements.
        EXPECT_EQ(outcome.events.size(), c.failed ? 1 : 4) << c.what;
    }
    // The reference in the last value has to be decoded without disturbing the 20000 attributes
    // before it.
    const Outcome outcome = read("<c" + names + " b='&amp;'/>");
    ASSERT_EQ(outcome.events.size(), 2);
    EXPECT_TRUE(outcome.events.first().endsWith(u" a19999=[19999] b=[&]>"_s));
}

TEST(WorkbookXmlReader, DamagedDocumentsGiveNestedEventsThenStop)
{
    test::Mutator mutator(611,
        {"<", ">", "/>", "</a>", "<b x='1'>", "<!--", "-->", "<![CDATA[", "]]>", "<?p ?>", "&amp;", "&#x", ";", "'",
            "=", "\xC3", "\xEF\xBB\xBF", "\r", "<!DOCTYPE a>"});
    int finished = 0;
    for (int i = 0; i < 400; ++i) {
        const QByteArray document = mutator.mutated(wellFormed[i % std::size(wellFormed)]);
        const Outcome whole = read(document);
        // Names of the elements still open, innermost last. Each end event must match and remove
        // the last one.
        QStringList open;
        for (const QString &event : whole.events) {
            // This test has to come before the one for "<", which end events would pass as well.
            if (event.startsWith(u"</")) {
                ASSERT_FALSE(open.isEmpty()) << document.constData();
                EXPECT_EQ(event.sliced(2).chopped(1), open.takeLast()) << document.constData();
            } else if (event.startsWith(u'<')) {
                // Cuts the name out of the recorded line: "<b x=[1]>" gives "b" at the first
                // blank, and "<b>" gives "b" once the ">" is removed.
                open.append(event.sliced(1).section(u' ', 0, 0).remove(u'>'));
            }
        }
        // Documents that break off or hold a fault may leave elements open, so they are held to
        // the nesting check alone.
        if (whole.qtReader || !whole.stopped || whole.failed)
            continue;
        // A document read to its end gives the same events in any pieces.
        ++finished;
        EXPECT_TRUE(open.isEmpty()) << document.constData();
        // The added 1 keeps the size above zero, which read() would take as the whole document at
        // once.
        const Outcome pieces = read(document, 1 + mutator.below(9));
        EXPECT_EQ(pieces.events, whole.events) << document.constData();
        EXPECT_FALSE(pieces.failed) << document.constData();
    }
    // Without a minimum the test would still pass if damage kept nearly all documents from
    // reaching the comparison.
    EXPECT_GT(finished, 40);
}
