/*
 * Checks what is read from a rider about equipment rather than signal formats: requirement flags,
 * French notes, fibre type and number of cameras. Most cases start from raw text, which the
 * helpers normalise first and then fold as a whole, split into folded lines, or both, depending on
 * what the detector takes. The fibre table and the last camera check skip this preparation and
 * hand their text straight to the detector. The cases sit in tables, and a failing row prints its
 * own text.
 */
#include "rider/RiderRequirements.h"
#include "rider/RiderText.h"

#include "rider/RiderTestPrinting.h"

#include <gtest/gtest.h>

using namespace scenovo;

namespace {

QString folded(const QString &raw)
{
    return foldRiderText(normalizeRiderText(raw));
}

// Both arguments come from one normalised string. The first is folded here, while
// normalizedRiderLines folds by itself and so gets the unfolded text.
QStringList notesOf(const QString &raw)
{
    const QString normalized = normalizeRiderText(raw);
    return collectRiderNotes(foldRiderText(normalized), normalizedRiderLines(normalized));
}

// Takes lines and no whole text, because whether a number counts depends on the other words of its
// line.
std::optional<int> cameraCountOf(const QString &raw)
{
    return detectCameraCount(normalizedRiderLines(normalizeRiderText(raw)));
}

} // namespace

// A flag needs a keyword occurrence with no negation near it, so "Fibre link not needed" leaves
// fibre unset although the word is there. The camera word alone does not raise festivalCameras:
// "We bring our own camera" stays false, while "2 house cameras" is true.
TEST(RiderRequirementFlags, MentionRuleOnEachList)
{
    const struct
    {
        // Holds UTF-8 bytes, so the accented rows have to go through QString::fromUtf8.
        const char *text;
        RiderRequirement requirement;
        bool expected;
    } cases[] = {
        {"LED wall: not required", RiderRequirement::ledScreen, false},
        {"LED wall 6x3 m", RiderRequirement::ledScreen, true},
        {"Écran LED en fond de scène", RiderRequirement::ledScreen, true},
        {"LED backwall", RiderRequirement::ledScreen, true},
        {"Side screens for IMAG", RiderRequirement::imageMagnification, true},
        {"Retour caméra écran", RiderRequirement::imageMagnification, true},
        {"No IMAG. Not required.", RiderRequirement::imageMagnification, false},
        {"3 cameras supplied by festival", RiderRequirement::festivalCameras, true},
        {"2 house cameras", RiderRequirement::festivalCameras, true},
        {"Caméras festival", RiderRequirement::festivalCameras, true},
        {"We bring our own camera", RiderRequirement::festivalCameras, false},
        {"OpticalCON quad, single mode", RiderRequirement::fibre, true},
        {"Fibre link not needed", RiderRequirement::fibre, false},
        {"Nothing of the kind", RiderRequirement::fibre, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isRequirementMentioned(c.requirement, folded(QString::fromUtf8(c.text))), c.expected) << c.text;
}

// Keywords match inside words, which is why "indication" yields the NDI note, and "sans " close by
// cancels it again. One word can raise two notes, as "Aquilon" does. The order of the notes does
// not follow the text: Brompton opens its rider, yet its note comes third, after timecode and
// SMPTE. The camera note switches to the singular for a count of 1.
TEST(RiderNotes, FixedNotesInTableOrderThenFibreThenCameras)
{
    const struct
    {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"Aquilon", {"Processeur Barco mentionné", "Processeur Analog Way mentionné"}},
        {"OpticalCON quad, single mode", {"OpticalCON mentionné", "Type de fibre : OpticalCON QUAD"}},
        {"indication", {"Signal NDI mentionné"}},
        {"indication sans retour", {}},
        {"3 cameras supplied by festival", {"3 caméras mentionnées"}},
        {"1 camera", {"1 caméra mentionnée"}},
        {"Brompton Tessera processor\nLTC timecode from FOH\ncamera: 2\nSMPTE fibre",
            {"Timecode demandé", "Liaison SMPTE mentionnée", "Processeur LED Brompton mentionné",
                "Type de fibre : SMPTE", "2 caméras mentionnées"}},
        {"Genlock / tri-level, key & fill, ISO record, confidence monitor, SRT stream, ethercon cat6, "
         "wired internet, Decimator, NovaStar MX40",
            {"Synchronisation / Genlock demandé", "Signal Key & Fill / Alpha mentionné", "Enregistrement mentionné",
                "Retour / Confidence monitor demandé", "Signal SRT mentionné", "Réseau EtherCON / CAT mentionné",
                "Connexion Internet mentionnée", "Convertisseur vidéo mentionné", "Processeur LED NovaStar mentionné"}},
        {"Nothing of the kind", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(notesOf(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// The rank in the table decides, not the position in the text: "lc-lc patch and opticalcon duo"
// gives OpticalCON DUO although LC-LC stands first. Negation plays no part here, so "fibre not
// required, single mode" still names a type. These texts are passed unfolded and are therefore
// already written in lower case.
TEST(RiderFibreType, FirstTypeOfTheTableAnywhere)
{
    const struct
    {
        const char *text;
        std::optional<QString> expected;
    } cases[] = {
        {"lc-lc patch and opticalcon duo", QStringLiteral("OpticalCON DUO")},
        {"optical con quad", QStringLiteral("OpticalCON QUAD")},
        {"smpte fiber", QStringLiteral("SMPTE")},
        {"multi mode, single mode", QStringLiteral("Singlemode")},
        {"multimode", QStringLiteral("Multimode")},
        {"lc to lc", QStringLiteral("LC-LC")},
        {"sc / sc", QStringLiteral("SC-SC")},
        {"st-st", QStringLiteral("ST-ST")},
        {"fibre not required, single mode", QStringLiteral("Singlemode")},
        {"fibre", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(detectFibreType(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// The number must stand right before or after the camera word, so "2 house cameras" gives nothing.
// Counts up to 20 pass, and 21 is dropped rather than clamped. A line about a contact, an input or
// an output is left out even when it holds a well-formed count, as in "Camera operator contact: 2
// cameras". In "Camera output 2\nCamera 5" the first line is skipped and the second gives 5.
TEST(RiderCameraCount, CountsNextToTheCameraWordOnQualifyingLines)
{
    const struct
    {
        const char *text;
        std::optional<int> expected;
    } cases[] = {
        {"3 cameras supplied by festival", 3},
        {"2 x camera", 2},
        {"2x cameras", 2},
        {"Cameras: 4", 4},
        {"camera-3", 3},
        {"12 cameras", 12},
        {"20 cameras", 20},
        {"21 cameras", std::nullopt},
        {"cameras: 25", std::nullopt},
        {"2 house cameras", std::nullopt},
        {"Camera contact: see production, camera 1", std::nullopt},
        {"Camera operator contact: 2 cameras", std::nullopt},
        {"Camera input 1", std::nullopt},
        {"No cameras. Not required.", std::nullopt},
        // The first qualifying line without a number is passed over.
        {"Cameras welcome\nCamera input 1\n4 caméras", 4},
        {"Camera output 2\nCamera 5", 5},
        {"No camera count here", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cameraCountOf(QString::fromUtf8(c.text)), c.expected) << c.text;
    // The patterns also read the accented word on lines that were not folded.
    EXPECT_EQ(detectCameraCount({QStringLiteral("caméras : 2")}), 2);
}
