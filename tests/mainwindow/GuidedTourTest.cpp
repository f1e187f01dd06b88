/*
 * Checks the guided tour on two levels: the fixed step table with its placement arithmetic, and
 * the overlay widget that shows the steps over a host window. The overlay gets callbacks that
 * collect the published targets, read the step, write the step and report the end, so the step
 * number lives in the test host. Button clicks come back through those callbacks. Steps and
 * widgets meet by target name, and a step whose name is not published has no highlighted target.
 */
#include "mainwindow/GuidedTour.h"
#include "mainwindow/TourOverlay.h"
#include "ui/TourAnchor.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace scenovo;

TEST(GuidedTourTest, StepTable)
{
    // The list order is the tour order: the step numbers in the overlay tests are indexes into it,
    // from 0 for festivalIdentity to 6 for liveButton.
    const QList<TourStep> &steps = tourSteps();
    QStringList targets;
    for (const TourStep &step : steps)
        targets.append(step.target);
    EXPECT_EQ(targets,
        QStringList({"festivalIdentity", "clockCountdown", "workspaceBar", "importPlanning", "addArtist", "artistPanel",
            "liveButton"}));
    // Plain apostrophes, em dashes and ordinary spaces before "?" and ":".
    EXPECT_EQ(steps.at(1).title, QStringLiteral("L'heure, en direct"));
    EXPECT_EQ(steps.at(3).text,
        QStringLiteral("Chargez un fichier Excel, un PDF ou un Google Sheet — les artistes et "
                       "les jours se remplissent automatiquement."));
    EXPECT_TRUE(steps.at(4).text.startsWith(QStringLiteral("Pas de fichier à importer ? Ajoutez")));
    EXPECT_TRUE(steps.at(5).text.contains(QStringLiteral("fiche complète : vidéo")));
    EXPECT_EQ(steps.at(6).text,
        QStringLiteral("Le jour J, ouvrez la fenêtre LIVE pour suivre le show en temps réel, "
                       "artiste par artiste. D'autres outils (Équipements, Signal Flow, NDI) "
                       "sont dans le menu KVX."));

    // Every title and text, in order, exactly as the card shows them.
    const std::pair<const char *, const char *> cards[] = {
        {"Votre identité visuelle",
            "Glissez-déposez le logo du festival et celui de votre société ici — ils apparaîtront aussi sur vos "
            "exports "
            "PDF et dans la fenêtre LIVE."},
        {"L'heure, en direct",
            "L'horloge et le prochain artiste à passer sont toujours sous vos yeux, mis à jour à la seconde."},
        {"Naviguez",
            "Ouvrez Festivals pour changer de festival, ou Planning et Rider Assistant en un clic. Rider Assistant "
            "analyse automatiquement les riders PDF de vos artistes."},
        {"Importez votre planning",
            "Chargez un fichier Excel, un PDF ou un Google Sheet — les artistes et les jours se remplissent "
            "automatiquement."},
        {"Ajouter un artiste",
            "Pas de fichier à importer ? Ajoutez un artiste manuellement en un clic, sur le jour de votre choix."},
        {"La fiche artiste",
            "Cliquez un artiste dans le planning pour voir et compléter sa fiche complète : vidéo, signal, contact, "
            "documents et notes."},
        {"Passez en régie",
            "Le jour J, ouvrez la fenêtre LIVE pour suivre le show en temps réel, artiste par artiste. D'autres outils "
            "(Équipements, Signal Flow, NDI) sont dans le menu KVX."},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists with one counter and
    // an added step would run past the array.
    ASSERT_EQ(steps.size(), qsizetype(std::size(cards)));
    for (qsizetype i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps.at(i).title, QString::fromUtf8(cards[i].first)) << i;
        EXPECT_EQ(steps.at(i).text, QString::fromUtf8(cards[i].second)) << i;
    }
}

TEST(GuidedTourTest, HighlightAndCardPlacement)
{
    // The target grows by 8 on each side: the corner moves from 100 to 92, the size from 50 x 20
    // to 66 x 36.
    EXPECT_EQ(tourHighlightRect(QRectF(100, 100, 50, 20)), QRectF(92, 92, 66, 36));

    // A target whose middle lies above 60 % of the height, here 492, gets the card centre 110
    // below its bottom edge; otherwise the centre goes 90 above its top edge. The centre is then
    // kept 170 from the left and right edges and between 100 and 730 vertically.
    const QSizeF window(1380, 820);
    struct Case
    {
        const char *label;
        std::optional<QRectF> target;
        QPointF expected;
    };
    // The first target has its middle at x 100, raised to 170, and its bottom at 160, giving y
    // 270. A top of 472 with height 40 puts the middle on 492, so the card goes above, at 382; a
    // top of 471 sends it below, to 511 + 110 = 621. Without a target the centre is 690, half the
    // width, and 410 + 110 = 520.
    const Case cases[] = {
        {"upper left, below it", QRectF(80, 80, 40, 80), QPointF(170, 270)},
        {"lower right, above it", QRectF(1280, 680, 40, 40), QPointF(1210, 590)},
        {"middle exactly at 60 %", QRectF(600, 472, 100, 40), QPointF(650, 382)},
        {"just above 60 %", QRectF(600, 471, 100, 40), QPointF(650, 621)},
        {"below, clamped to the bottom", QRectF(600, 300, 100, 380), QPointF(650, 730)},
        {"above, clamped to the top", QRectF(600, 150, 100, 700), QPointF(650, 100)},
        {"no target", std::nullopt, QPointF(690, 520)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tourCardCenter(window, c.target), c.expected) << c.label;
}

namespace {

// A host with two published targets and a plain button where no card goes.
struct TourHost
{
    TourHost()
    {
        host.resize(1380, 820);
        identity = new QWidget(&host);
        identity->setGeometry(28, 14, 210, 204);
        tourAnchor(identity, QStringLiteral("festivalIdentity"));
        clock = new QWidget(&host);
        clock->setGeometry(500, 14, 380, 180);
        tourAnchor(clock, QStringLiteral("clockCountdown"));
        button = new QPushButton(QStringLiteral("below"), &host);
        button->setGeometry(1200, 760, 100, 30);
        host.show();
    }

    std::unique_ptr<TourOverlay> makeOverlay()
    {
        // The callbacks capture this object, so it must outlive the overlay. The overlay also sits
        // inside the host widget: the tests declare it after the host, so it goes first and is not
        // deleted twice.
        return std::make_unique<TourOverlay>(
            &host, [this] { return collectTourAnchors(&host, &host); }, [this] { return step; },
            [this](int index) { step = index; }, [this] { ++finishes; });
    }

    QWidget host;
    QWidget *identity = nullptr;
    QWidget *clock = nullptr;
    QPushButton *button = nullptr;
    int step = 0;
    int finishes = 0;
};

// Within a pixel: the card's size need not be even.
void expectCardAt(const TourOverlay &overlay, const QPointF &expected)
{
    // QRect::center() would round to whole pixels and use up part of the tolerance, hence the
    // conversion.
    const QPointF centre = QRectF(overlay.card()->geometry()).center();
    EXPECT_LE(std::abs(centre.x() - expected.x()), 1.0) << centre.x() << " vs " << expected.x();
    EXPECT_LE(std::abs(centre.y() - expected.y()), 1.0) << centre.y() << " vs " << expected.y();
}

} // namespace

TEST(TourOverlayTest, WalksTheStepsForwardAndFinishes)
{
    TourHost t;
    auto overlay = t.makeOverlay();
    EXPECT_EQ(overlay->counterLabel()->text(), QStringLiteral("ÉTAPE 1/7"));
    EXPECT_EQ(overlay->titleLabel()->text(), QStringLiteral("Votre identité visuelle"));
    EXPECT_EQ(overlay->nextButton()->text(), QStringLiteral("Suivant"));
    // The reported target is the widget's own geometry, without the margin of 8 that the highlight
    // adds.
    EXPECT_EQ(overlay->currentTarget(), std::optional(t.identity->geometry()));

    for (int expected = 1; expected <= 6; ++expected) {
        overlay->nextButton()->click();
        EXPECT_EQ(t.step, expected);
    }
    EXPECT_EQ(overlay->counterLabel()->text(), QStringLiteral("ÉTAPE 7/7"));
    EXPECT_EQ(overlay->nextButton()->text(), QStringLiteral("Terminer"));
    EXPECT_EQ(t.finishes, 0);
    overlay->nextButton()->click();
    EXPECT_EQ(t.finishes, 1);
    // The last click reports the end and leaves the step at 6, since 7 would lie outside the
    // table.
    EXPECT_EQ(t.step, 6);
}

TEST(TourOverlayTest, SkipEndsFromAnyStep)
{
    TourHost t;
    // Set before the overlay is built, which reads it at once: index 2 shows as 3/7.
    t.step = 2;
    auto overlay = t.makeOverlay();
    EXPECT_EQ(overlay->counterLabel()->text(), QStringLiteral("ÉTAPE 3/7"));
    overlay->skipButton()->click();
    EXPECT_EQ(t.finishes, 1);
    EXPECT_EQ(t.step, 2);
}

TEST(TourOverlayTest, CardFollowsTheTargetAndCentresWithoutOne)
{
    TourHost t;
    t.step = 1; // the clock, in the upper part: the card goes below it
    auto overlay = t.makeOverlay();
    const QRectF clock(t.clock->geometry());
    // The clock's middle is x 690 and its bottom 194, so the card centre is expected at (690,
    // 304).
    expectCardAt(*overlay, tourCardCenter(QSizeF(1380, 820), clock));

    // "importPlanning" is not published: no hole, card at the centre.
    overlay->nextButton()->click();
    overlay->nextButton()->click();
    EXPECT_EQ(t.step, 3);
    EXPECT_FALSE(overlay->currentTarget().has_value());
    expectCardAt(*overlay, QPointF(690, 520));

    // A target that moves is followed at the next refresh.
    t.step = 1;
    // Moving the widget is not enough for this test; the overlay collects the anchors again in
    // refresh().
    t.clock->move(700, 400);
    overlay->refresh();
    EXPECT_EQ(overlay->currentTarget(), std::optional(t.clock->geometry()));
}

TEST(TourOverlayTest, ClicksOutsideTheCardReachTheWindow)
{
    TourHost t;
    auto overlay = t.makeOverlay();
    EXPECT_EQ(t.host.childAt(t.button->geometry().center()), t.button);
    // A null result means that the host itself would get the click: the overlay does not count as
    // a child at this point.
    EXPECT_EQ(t.host.childAt(QPoint(700, 700)), nullptr);
    // The card itself does take clicks.
    QWidget *onCard = t.host.childAt(overlay->nextButton()->mapTo(&t.host, QPoint(5, 5)));
    EXPECT_EQ(onCard, overlay->nextButton());
}
