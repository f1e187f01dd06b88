/*
 * Builds the settings tabs, the header, the workspace bar and the countdown clock, then compares
 * the texts they show with fixed French and English wording. Each table row pairs a root widget
 * with the texts expected under it; shownTexts gathers what the widget shows and missingTexts
 * keeps the expected ones that were not found. Extra texts do not fail a row. The second test
 * checks the header twice, first without logos and then after the profile in the shared store has
 * received two.
 */
#include "support/ShownTexts.h"
#include "support/SettingsFixture.h"

#include "live/ClockCountdownView.h"
#include "mainwindow/HeaderView.h"
#include "settings/SettingsColorsTab.h"
#include "settings/SettingsGeneralTab.h"
#include "settings/SettingsIdentityTab.h"
#include "settings/SettingsModulesTab.h"
#include "ui/FestivalWorkspaceBar.h"

#include <QBuffer>
#include <QImage>

namespace scenovo {
namespace {

// The interface texts, character for character: typographic apostrophes,
// ellipses and capitals as the user reads them.
using ShownTextsTest = test::SettingsFixture;

// Encodes a small image in memory, so the logo fields receive real PNG data without a file on
// disk. The buffer writes straight into bytes, which must therefore be declared before it.
QByteArray pngBytes()
{
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(ShownTextsTest, SettingsTabs)
{
    struct Case
    {
        const char *tab;
        QWidget *root;
        QStringList texts;
    };
    // The rows hold plain pointers to tabs of the fixture's view, which stays the owner.
    const Case cases[] = {
        {"Général", view->generalTab(),
            {QStringLiteral("LANGUE"), QStringLiteral("Langue de l’application"),
                QStringLiteral(
                    "Un redémarrage de l’application est nécessaire pour appliquer le changement de langue.")}},
        {"Identité", view->identityTab(),
            {QStringLiteral("IDENTITÉ DU FESTIVAL"), QStringLiteral("Afficher le logo du festival à la place du nom"),
                QStringLiteral("Choisir un logo…"), QStringLiteral("Supprimer le logo"), QStringLiteral("Aucun logo"),
                QStringLiteral("IDENTITÉ DE L’UTILISATEUR / SOCIÉTÉ"),
                QStringLiteral("Afficher un second logo sous le festival"), QStringLiteral("Choisir un logo société…"),
                QStringLiteral("Supprimer le logo société"), QStringLiteral("Aucun logo société"),
                QStringLiteral("Ce logo est affiché sous l’identité du festival et dans la fenêtre LIVE.")}},
        {"Modules", view->modulesTab(),
            {QStringLiteral("MODULES DU FESTIVAL ACTIF"),
                QStringLiteral("Active un module pour lui donner son propre onglet sur la page principale, en plus de "
                               "l’onglet Vidéo — propre à « Les Nuits Blanches »."),
                QStringLiteral("Audio"), QStringLiteral("Light"), QStringLiteral("Rigging"), QStringLiteral("SFX")}},
        {"Couleurs", view->colorsTab(),
            {QStringLiteral("APPARENCE"), QStringLiteral("Luminosité"), QStringLiteral("Fond noir"),
                QStringLiteral("Fond blanc"), QStringLiteral("Système"), QStringLiteral("Fenêtre LIVE"),
                QStringLiteral("Suivre l’apparence de l’app"), QStringLiteral("Toujours noir"),
                QStringLiteral("Toujours blanc"),
                QStringLiteral(
                    "La fenêtre LIVE peut garder son propre fond, indépendamment du réglage général — pratique "
                    "en régie même si le reste de l’app est en fond blanc."),
                QStringLiteral("COULEURS"), QStringLiteral("Début de show"), QStringLiteral("Fin de show"),
                QStringLiteral("Décompte"), QStringLiteral("Réinitialiser les couleurs")}},
    };
    for (const Case &c : cases) {
        // A null tab ends the test here, before shownTexts is given the pointer. The streamed tab
        // name tells which row failed.
        ASSERT_NE(c.root, nullptr) << c.tab;
        // Joining the missing texts and comparing with an empty string puts them in the failure
        // message: if Audio and SFX were absent, it would read Audio|SFX.
        EXPECT_EQ(test::missingTexts(test::shownTexts(c.root), c.texts).join(u'|').toStdString(), "") << c.tab;
    }
}

TEST_F(ShownTextsTest, MainWindowHeaderBarAndClock)
{
    // The header works on the fixture's own store, the one updated further down, which is how the
    // logos reach it. The callbacks do nothing because no button is pressed here.
    HeaderView header(store.get(), colors.get(), [] {});
    FestivalWorkspaceBar bar([](const QString &) {});
    ClockCountdownView clock(colors.get());
    Artist next;
    next.name = QStringLiteral("Nova");
    next.showStart = QStringLiteral("21:00");
    next.showEnd = QStringLiteral("22:00");
    clock.setNextArtist(next);
    // A fixed time keeps the result independent of the real clock. At 20:00 the 21:00 show is
    // still an hour away, so the clock announces Nova as the next show.
    clock.refresh(QDateTime(QDate(2024, 7, 20), QTime(20, 0), Qt::LocalTime));

    struct Case
    {
        const char *where;
        const QWidget *root;
        QStringList texts;
    };
    // These rows must be checked before the profile is changed, because the header's two drop zone
    // texts are expected while no logo is set.
    const Case withoutLogos[] = {
        {"header, drop zones", &header,
            {QStringLiteral("Glissez le logo du festival"), QStringLiteral("Glissez le logo de votre société"),
                QStringLiteral("Ouvrir la fenêtre LIVE / ON AIR")}},
        {"workspace bar", &bar, {QStringLiteral("Festivals"), QStringLiteral("Rider Assistant")}},
        {"clock", &clock,
            {QStringLiteral("DÉBUT"), QStringLiteral("FIN"), QStringLiteral("DANS"),
                QStringLiteral("PROCHAIN SHOW · Nova")}},
    };
    for (const Case &c : withoutLogos)
        EXPECT_EQ(test::missingTexts(test::shownTexts(c.root), c.texts).join(u'|').toStdString(), "") << c.where;

    // This is a copy, so the edits below reach the store only through updateCurrentProfile. Each
    // logo needs both its data and its use flag set.
    FestivalProfile profile = store->currentProject().profile;
    profile.logoData = pngBytes();
    profile.useFestivalLogo = true;
    profile.operatorLogoData = pngBytes();
    profile.useOperatorLogo = true;
    store->updateCurrentProfile(profile);
    const QStringList logoLabels {
        QStringLiteral("Logo du festival"), QStringLiteral("Logo du client ou de la société")};
    // The header is the same object as before and no event loop runs in between, so it must have
    // replaced its texts during the update itself.
    EXPECT_EQ(test::missingTexts(test::shownTexts(&header), logoLabels).join(u'|').toStdString(), "");
}

} // namespace
} // namespace scenovo
