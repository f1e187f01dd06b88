/*
 * Holds the tour's texts and the geometry that places its highlight and card. The functions keep
 * no state beyond the step list, and the rectangles and sizes passed in must share one coordinate
 * space, that of the overlay.
 */
#include "mainwindow/GuidedTour.h"

#include <algorithm>

namespace scenovo {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each step's first string is a key that must match the name given to tourAnchor, as
// HeaderView does for "liveButton"; rename both together.
const QList<TourStep> &tourSteps()
{
    static const QList<TourStep> steps = {
        {QStringLiteral("festivalIdentity"), QStringLiteral("Votre identité visuelle"),
            QStringLiteral("Glissez-déposez le logo du festival et celui de votre société ici — ils apparaîtront "
                           "aussi sur vos exports PDF et dans la fenêtre LIVE.")},
        {QStringLiteral("clockCountdown"), QStringLiteral("L'heure, en direct"),
            QStringLiteral("L'horloge et le prochain artiste à passer sont toujours sous vos yeux, mis à jour à la "
                           "seconde.")},
        {QStringLiteral("workspaceBar"), QStringLiteral("Naviguez"),
            QStringLiteral("Ouvrez Festivals pour changer de festival, ou Planning et Rider Assistant en un clic. "
                           "Rider Assistant analyse automatiquement les riders PDF de vos artistes.")},
        {QStringLiteral("importPlanning"), QStringLiteral("Importez votre planning"),
            QStringLiteral("Chargez un fichier Excel, un PDF ou un Google Sheet — les artistes et les jours se "
                           "remplissent automatiquement.")},
        {QStringLiteral("addArtist"), QStringLiteral("Ajouter un artiste"),
            QStringLiteral("Pas de fichier à importer ? Ajoutez un artiste manuellement en un clic, sur le jour de "
                           "votre choix.")},
        {QStringLiteral("artistPanel"), QStringLiteral("La fiche artiste"),
            QStringLiteral("Cliquez un artiste dans le planning pour voir et compléter sa fiche complète : vidéo, "
                           "signal, contact, documents et notes.")},
        {QStringLiteral("liveButton"), QStringLiteral("Passez en régie"),
            QStringLiteral("Le jour J, ouvrez la fenêtre LIVE pour suivre le show en temps réel, artiste par "
                           "artiste. D'autres outils (Équipements, Signal Flow, NDI) sont dans le menu KVX.")},
    };
    return steps;
}

QRectF tourHighlightRect(const QRectF &target)
{
    return target.adjusted(-8, -8, 8, 8);
}

// In an overlay of 1000 by 600, a target centred at (50, 100) with its bottom at 120 gives (170,
// 230): x is held 170 from the edge and y is 110 below the target. A target centred at y 520 with
// its top at 500 lies past the 360 limit, so the card goes to y 410. Without a target the result
// is (500, 410).
QPointF tourCardCenter(const QSizeF &size, const std::optional<QRectF> &target)
{
    const qreal width = size.width();
    const qreal height = size.height();
    const QRectF t = target ? *target : QRectF(width / 2, height / 2, 0, 0);
    // The right limit is applied last and wins when the overlay is narrower than 340: a width of
    // 300 gives x 130.
    const qreal x = std::min(width - 170, std::max<qreal>(170, t.center().x()));
    const qreal y
        = 0.6 * height > t.center().y() ? std::min(height - 90, t.bottom() + 110) : std::max<qreal>(100, t.top() - 90);
    return QPointF(x, y);
}

} // namespace scenovo
