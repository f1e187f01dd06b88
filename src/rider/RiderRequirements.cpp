/*
 * Turns a rider's folded text into requirement answers, French notes, a fibre type and a camera
 * count. Constant keyword tables drive the work: requirements and fixed notes go through
 * isMentioned, while the fibre type needs a plain containsAny hit. The camera count is read line
 * by line with regular expressions, because the number must stand next to the camera word.
 * collectRiderNotes joins these results into one list and wraps the text in a KeywordSearchText
 * once for its table lookups.
 */
#include "rider/RiderRequirements.h"

#include "platform/StrictInteger.h"
#include "rider/RiderSearch.h"

#include <QList>
#include <QRegularExpression>

namespace scenovo {

namespace {

// One table row: `name` is the text handed back to the caller, and a hit on one of `keywords` is
// enough to select it.
struct NamedKeywords
{
    QString name;
    QStringList keywords;
};

// Gives the keyword list of one requirement. The lists are function-local statics, built on the
// first call and kept until the program ends, so the returned reference stays valid. A new enum
// value needs its own case here, since whatever the switch does not return falls through to the
// fibre list.
const QStringList &requirementKeywords(RiderRequirement requirement)
{
    static const QStringList led = {
        QStringLiteral("led wall"),
        QStringLiteral("led screen"),
        QStringLiteral("led display"),
        QStringLiteral("led upstage"),
        QStringLiteral("upstage led"),
        QStringLiteral("video wall"),
        QStringLiteral("mur led"),
        QStringLiteral("ecran led"),
        QStringLiteral("\u00E9cran led"),
        QStringLiteral("led backdrop"),
        QStringLiteral("led backwall"),
    };
    static const QStringList imag = {
        QStringLiteral("imag"),
        QStringLiteral("image magnification"),
        QStringLiteral("live camera feed"),
        QStringLiteral("live camera mix"),
        QStringLiteral("camera feed to screen"),
        QStringLiteral("camera mix"),
        QStringLiteral("camera relay"),
        QStringLiteral("retransmission camera"),
        QStringLiteral("retour camera ecran"),
        QStringLiteral("retour cam\u00E9ra \u00E9cran"),
    };
    static const QStringList festivalCameras = {
        QStringLiteral("festival cameras"),
        QStringLiteral("festival camera"),
        QStringLiteral("house cameras"),
        QStringLiteral("house camera"),
        QStringLiteral("camera package"),
        QStringLiteral("camera production"),
        QStringLiteral("festival camera feed"),
        QStringLiteral("camera festival"),
        QStringLiteral("cameras festival"),
        QStringLiteral("cam\u00E9ras festival"),
        QStringLiteral("camera crew supplied by festival"),
        QStringLiteral("cameras supplied by festival"),
    };
    static const QStringList fibre = {
        QStringLiteral("fiber"),
        QStringLiteral("fibre"),
        QStringLiteral("opticalcon"),
        QStringLiteral("optical con"),
        QStringLiteral("optical fibre"),
        QStringLiteral("optical fiber"),
        QStringLiteral("singlemode"),
        QStringLiteral("single mode"),
        QStringLiteral("multimode"),
        QStringLiteral("multi mode"),
        QStringLiteral("duo opticalcon"),
        QStringLiteral("quad opticalcon"),
        QStringLiteral("smpte fibre"),
        QStringLiteral("smpte fiber"),
    };
    switch (requirement) {
    case RiderRequirement::ledScreen:
        return led;
    case RiderRequirement::imageMagnification:
        return imag;
    case RiderRequirement::festivalCameras:
        return festivalCameras;
    case RiderRequirement::fibre:
        // Leaves the switch rather than returning, so the function ends on a return whatever value
        // comes in.
        break;
    }
    return fibre;
}

// Rows are tested independently, so one text can trigger several notes, and their order here is
// the order of the notes in the result. Adding a row is enough to add a note, as collectRiderNotes
// walks the whole table.
const QList<NamedKeywords> &fixedNotes()
{
    static const QList<NamedKeywords> notes = {
        {QStringLiteral("Timecode demand\u00E9"),
            {QStringLiteral("timecode"), QStringLiteral("ltc"), QStringLiteral("smpte timecode"),
                QStringLiteral("midi time code"), QStringLiteral("mtc")}},
        {QStringLiteral("Synchronisation / Genlock demand\u00E9"),
            {QStringLiteral("genlock"), QStringLiteral("black burst"), QStringLiteral("tri-level"),
                QStringLiteral("tri level sync"), QStringLiteral("sync reference")}},
        {QStringLiteral("Signal Key & Fill / Alpha mentionn\u00E9"),
            {QStringLiteral("key and fill"), QStringLiteral("fill and key"), QStringLiteral("key & fill"),
                QStringLiteral("fill & key"), QStringLiteral("alpha channel")}},
        {QStringLiteral("Enregistrement mentionn\u00E9"),
            {QStringLiteral("recording"), QStringLiteral("record feed"), QStringLiteral("record signal"),
                QStringLiteral("enregistrement"), QStringLiteral("iso record")}},
        {QStringLiteral("Retour / Confidence monitor demand\u00E9"),
            {QStringLiteral("confidence monitor"), QStringLiteral("confidence screen"),
                QStringLiteral("confidence display"), QStringLiteral("retour artiste"), QStringLiteral("retour scene"),
                QStringLiteral("retour sc\u00E8ne")}},
        {QStringLiteral("Signal NDI mentionn\u00E9"),
            {QStringLiteral("ndi"), QStringLiteral("ndi hx"), QStringLiteral("ndi-hx")}},
        {QStringLiteral("Signal SRT mentionn\u00E9"),
            {QStringLiteral("srt stream"), QStringLiteral("srt feed"), QStringLiteral("srt signal")}},
        {QStringLiteral("Liaison SMPTE mentionn\u00E9e"),
            {QStringLiteral("smpte fibre"), QStringLiteral("smpte fiber"), QStringLiteral("smpte cable"),
                QStringLiteral("smpte camera")}},
        {QStringLiteral("OpticalCON mentionn\u00E9"), {QStringLiteral("opticalcon"), QStringLiteral("optical con")}},
        {QStringLiteral("R\u00E9seau EtherCON / CAT mentionn\u00E9"),
            {QStringLiteral("ethercon"), QStringLiteral("cat5"), QStringLiteral("cat 5"), QStringLiteral("cat6"),
                QStringLiteral("cat 6"), QStringLiteral("cat7"), QStringLiteral("cat 7")}},
        {QStringLiteral("Connexion Internet mentionn\u00E9e"),
            {QStringLiteral("internet connection"), QStringLiteral("wired internet"),
                QStringLiteral("dedicated internet"), QStringLiteral("connexion internet"),
                QStringLiteral("connexion filaire")}},
        {QStringLiteral("Convertisseur vid\u00E9o mentionn\u00E9"),
            {QStringLiteral("decimator"), QStringLiteral("imagepro"), QStringLiteral("image pro"),
                QStringLiteral("teranex"), QStringLiteral("scan converter"), QStringLiteral("cross converter")}},
        {QStringLiteral("Processeur Barco mentionn\u00E9"),
            {QStringLiteral("barco e2"), QStringLiteral("barco s3"), QStringLiteral("event master"),
                QStringLiteral("aquilon")}},
        {QStringLiteral("Processeur Analog Way mentionn\u00E9"),
            {QStringLiteral("analog way"), QStringLiteral("aquilon"), QStringLiteral("livepremier"),
                QStringLiteral("ascender"), QStringLiteral("pulse 4k")}},
        {QStringLiteral("Processeur LED NovaStar mentionn\u00E9"),
            {QStringLiteral("novastar"), QStringLiteral("mx40"), QStringLiteral("mx40 pro"), QStringLiteral("mctrl4k"),
                QStringLiteral("h series"), QStringLiteral("coex")}},
        {QStringLiteral("Processeur LED Brompton mentionn\u00E9"),
            {QStringLiteral("brompton"), QStringLiteral("tessera"), QStringLiteral("sx40"),
                QStringLiteral("s8 processor")}},
    };
    return notes;
}

// Row order is a priority, because firstFibreType stops at the first hit. A text with both
// "opticalcon duo" and "single mode" gives "OpticalCON DUO", since the connector rows stand before
// the fibre modes. Moving a row changes the answer for texts that name several types.
const QList<NamedKeywords> &fibreTypes()
{
    static const QList<NamedKeywords> types = {
        {QStringLiteral("OpticalCON DUO"), {QStringLiteral("opticalcon duo"), QStringLiteral("optical con duo")}},
        {QStringLiteral("OpticalCON QUAD"), {QStringLiteral("opticalcon quad"), QStringLiteral("optical con quad")}},
        {QStringLiteral("SMPTE"), {QStringLiteral("smpte fibre"), QStringLiteral("smpte fiber")}},
        {QStringLiteral("Singlemode"), {QStringLiteral("singlemode"), QStringLiteral("single mode")}},
        {QStringLiteral("Multimode"), {QStringLiteral("multimode"), QStringLiteral("multi mode")}},
        {QStringLiteral("LC-LC"), {QStringLiteral("lc-lc"), QStringLiteral("lc / lc"), QStringLiteral("lc to lc")}},
        {QStringLiteral("SC-SC"), {QStringLiteral("sc-sc"), QStringLiteral("sc / sc"), QStringLiteral("sc to sc")}},
        {QStringLiteral("ST-ST"), {QStringLiteral("st-st"), QStringLiteral("st / st"), QStringLiteral("st to st")}},
    };
    return types;
}

// Spellings with and without the accent are both listed, here as in the count patterns. A spelling
// added to one must be added to the other: this list admits a line, and the patterns then read its
// number.
const QStringList &cameraWords()
{
    static const QStringList words = {
        QStringLiteral("camera"),
        QStringLiteral("cameras"),
        QStringLiteral("cam\u00E9ra"),
        QStringLiteral("cam\u00E9ras"),
    };
    return words;
}

// One of these phrases rules out the whole line, even when it carries a number. Without them "4
// camera input" would match the first count pattern and be read as four cameras.
const QStringList &cameraExclusions()
{
    static const QStringList exclusions = {
        QStringLiteral("camera input"),
        QStringLiteral("camera output"),
        QStringLiteral("camera operator contact"),
        QStringLiteral("camera contact"),
    };
    return exclusions;
}

// Both patterns put the count in group 1, which detectCameraCount relies on. The first reads a
// number before the word, as in "4 cameras" or "3 x camera", the second a number after it, as in
// "cameras: 6". The word boundaries around the 1 to 20 alternatives keep a larger number from
// matching in part, so "120 cameras" and "camera 25" give nothing, and neither does a count of 0.
const QList<QRegularExpression> &cameraCountPatterns()
{
    static const QList<QRegularExpression> patterns = {
        riderPattern(QStringLiteral(R"(\b([1-9]|1[0-9]|20)\s*(?:x\s*)?(?:camera|cameras|caméra|caméras)\b)")),
        riderPattern(QStringLiteral(R"(\b(?:camera|cameras|caméra|caméras)\s*[:\-]?\s*([1-9]|1[0-9]|20)\b)")),
    };
    return patterns;
}

// Walks the table in order and returns the name of the first row with a keyword in the text. It
// asks for bare presence and does not go through isMentioned, unlike the fixed notes.
std::optional<QString> firstFibreType(const KeywordSearchText &foldedText)
{
    for (const NamedKeywords &type : fibreTypes()) {
        if (foldedText.containsAny(type.keywords))
            return type.name;
    }
    return std::nullopt;
}

// Keeps the position of the first insertion and drops later equal texts. The comparison is exact,
// so strings that differ in case or accents both stay.
void appendOnce(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list.append(text);
}

} // namespace

// Takes text that is already wrapped, so a caller with several requirements to test can build the
// search object once and reuse it.
bool isRequirementMentioned(RiderRequirement requirement, const KeywordSearchText &foldedText)
{
    return isMentioned(requirementKeywords(requirement), foldedText);
}

// Convenience for a single question. The explicit KeywordSearchText selects the other overload, so
// the call does not recurse.
bool isRequirementMentioned(RiderRequirement requirement, QStringView foldedText)
{
    return isRequirementMentioned(requirement, KeywordSearchText(foldedText));
}

// The two arguments serve different steps: the full text feeds the keyword tables, while the lines
// are needed for the camera count alone. Both should come from the same rider, or the notes would
// mix two documents.
QStringList collectRiderNotes(const QString &foldedText, const QStringList &foldedLines)
{
    // Shared by the loop over the fixed notes and the fibre lookup, so the text is wrapped once
    // rather than per row.
    const KeywordSearchText search(foldedText);
    QStringList notes;
    for (const NamedKeywords &note : fixedNotes()) {
        if (isMentioned(note.keywords, search))
            appendOnce(notes, note.name);
    }
    // The row name is joined to a fixed prefix, so "single mode" in the text, with no earlier row
    // matching, gives "Type de fibre : Singlemode".
    if (const std::optional<QString> fibre = firstFibreType(search))
        appendOnce(notes, QStringLiteral("Type de fibre : ") + *fibre);
    if (const std::optional<int> cameras = detectCameraCount(foldedLines)) {
        // The same suffix goes on the noun and on the participle, as French agreement needs: 1
        // gives "1 caméra mentionnée" and 4 gives "4 caméras mentionnées". Zero cannot arrive here
        // because the patterns start at 1.
        const QString plural = *cameras >= 2 ? QStringLiteral("s") : QString();
        appendOnce(notes,
            QString::number(*cameras) + QStringLiteral(" cam\u00E9ra") + plural + QStringLiteral(" mentionn\u00E9e")
                + plural);
    }
    return notes;
}

std::optional<QString> detectFibreType(QStringView foldedText)
{
    return firstFibreType(KeywordSearchText(foldedText));
}

// Returns at the first line that yields a number, so later lines are neither added up nor
// compared. With "cameras on stage", "4 camera input" and "6 cameras" as lines, the first has no
// count, the second is excluded, and the result is 6. An empty list gives nullopt.
std::optional<int> detectCameraCount(const QStringList &foldedLines)
{
    for (const QString &line : foldedLines) {
        const KeywordSearchText search(line);
        // All three tests apply to the line as a whole, so a negation or an excluded phrase
        // discards it even if a valid count stands elsewhere on it.
        if (!search.containsAny(cameraWords()) || search.containsAny(cameraExclusions()) || isNegated(line))
            continue;
        // A number before the word wins over one after it: "2 cameras: 4" gives 2.
        for (const QRegularExpression &pattern : cameraCountPatterns()) {
            const std::optional<QString> count = firstCapture(pattern, line, 1);
            if (!count)
                continue;
            // A capture that does not convert leads on to the next pattern, then to the next line,
            // instead of ending the search.
            if (const std::optional<int> value = strictInt(*count))
                return value;
        }
    }
    return std::nullopt;
}

} // namespace scenovo
