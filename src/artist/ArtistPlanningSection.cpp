/*
 * Builds three kinds of editing control for one artist (two text cards and a grid of time menus)
 * and ties each to a store field. Data goes one way at a time: refresh reads the store into the
 * controls, and an edit or a menu choice writes its single field back. The handlers write to the
 * artist given to the last refresh, so refresh must run before the user can edit.
 */
#include "artist/ArtistPlanningSection.h"

#include "artist/ArtistBindings.h"
#include "artist/ArtistOptions.h"
#include "artist/ArtistWidgets.h"
#include "store/FestivalStore.h"
#include "ui/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace scenovo {

ArtistPlanningSection::ArtistPlanningSection(FestivalStore *store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_name(new InfoCard(QStringLiteral("music.mic"), tr("Nom de l’artiste")))
    , m_stage(new InfoCard(QStringLiteral("rectangle.3.group"), tr("Scène")))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_name->setObjectName(QStringLiteral("nameCard"));
    m_stage->setObjectName(QStringLiteral("stageCard"));
    column->addWidget(m_name);
    column->addWidget(m_stage);
    connect(m_name, &InfoCard::edited, this,
        [this](const QString &text) { writeText(*m_store, m_sheetArtist, ArtistTextField::name, text); });
    connect(m_stage, &InfoCard::edited, this,
        [this](const QString &text) { writeText(*m_store, m_sheetArtist, ArtistTextField::stage, text); });

    // Three rows of two fields, in display order. The equal stretch of 1 gives both fields of a
    // row half the width each.
    const QList<QList<QPair<QString, ArtistTextField>>> rows = {
        {{tr("Get-in"), ArtistTextField::getIn}, {tr("Load-in On Stage"), ArtistTextField::loadIn}},
        {{tr("Balance"), ArtistTextField::balance}, {tr("Line-check"), ArtistTextField::lineCheck}},
        {{tr("Début show"), ArtistTextField::showStart}, {tr("Fin show"), ArtistTextField::showEnd}},
    };
    for (const auto &pair : rows) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        for (const auto &[caption, field] : pair)
            row->addWidget(makeTimeField(caption, field), 1);
        column->addLayout(row);
    }
}

// Builds the captioned card of one time and also records its menu in m_times. That list is what
// refresh and timeMenu go through, so a time field made any other way would neither update nor be
// found.
QWidget *ArtistPlanningSection::makeTimeField(const QString &caption, ArtistTextField field)
{
    auto *card = new ArtistCard(Qt::Vertical, 10, QMargins(9, 9, 9, 9));
    card->box()->setSpacing(4);
    auto *label = new QLabel(caption);
    label->setFont(systemFont(11));
    markTone(label, TextTone::secondary);
    card->box()->addWidget(label);

    auto *menu = new OptionMenuButton;
    menu->setObjectName(artistFieldName(field) + QStringLiteral("Menu"));
    QFont font = monospacedFont(12, QFont::DemiBold);
    menu->setFont(font);
    // The field and the time are captured by value because the entry runs long after this loop has
    // ended.
    for (const QString &time : quarterHourTimes())
        menu->addOption(time, [this, field, time] { writeText(*m_store, m_sheetArtist, field, time); });
    card->box()->addWidget(menu, 0, Qt::AlignLeft);
    m_times.append({field, menu});
    return card;
}

// Linear search over the recorded menus. The name and stage fields are never recorded, so they
// give null and callers must check the result.
OptionMenuButton *ArtistPlanningSection::timeMenu(ArtistTextField field) const
{
    for (const auto &[f, menu] : m_times) {
        if (f == field)
            return menu;
    }
    return nullptr;
}

void ArtistPlanningSection::refresh(const Artist &sheetArtist)
{
    // Stored before the controls are filled, so that any later edit goes to the artist now on
    // screen.
    m_sheetArtist = sheetArtist;
    m_name->setText(readText(*m_store, sheetArtist, ArtistTextField::name));
    m_stage->setText(readText(*m_store, sheetArtist, ArtistTextField::stage));
    for (const auto &[field, menu] : std::as_const(m_times))
        menu->setValueText(readText(*m_store, sheetArtist, field), QStringLiteral("—"));
}

} // namespace scenovo
