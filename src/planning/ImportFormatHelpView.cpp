/*
 * Lays out a fixed-width popup that explains which columns an imported spreadsheet may have, and
 * places it under the widget that called for it. The constructor stacks a heading, an
 * introduction, one row per group of columns and a closing note, using small helpers for labels,
 * fonts and rows. The content never changes after construction; only the position is worked out at
 * each showing.
 */
#include "planning/ImportFormatHelpView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace scenovo {

namespace {

// Plain text keeps Qt from guessing that a string is rich text. The object name is optional and
// stays unset when null.
QLabel *makeLabel(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Scales relative to the font passed in, so the panel follows the application's font size. The
// font must be sized in points: one set in pixels reports -1 here.
QFont sized(QFont font, double factor, QFont::Weight weight = QFont::Normal)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

// The row belongs to the given parent, and its labels belong to the row, so nothing needs deleting
// by hand.
QWidget *makeRow(const QString &title, const QString &detail, bool required, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // A filled red mark for the one required column, a ring for the others.
    auto *marker = new QLabel(required ? QStringLiteral("\u2731") : QStringLiteral("\u25cb"), row);
    marker->setObjectName(required ? QStringLiteral("requiredMarker") : QStringLiteral("optionalMarker"));
    marker->setTextFormat(Qt::PlainText);
    QFont markerFont = marker->font();
    markerFont.setPointSize(9);
    marker->setFont(markerFont);
    // Pushes the small mark down towards the middle of the title's first line, since the label
    // itself is aligned to the top.
    marker->setContentsMargins(0, 4, 0, 0);
    if (required)
        marker->setStyleSheet(QStringLiteral("color: rgb(255, 71, 82);"));
    else
        marker->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(marker, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel *titleLabel = makeLabel(title, row);
    titleLabel->setFont(sized(titleLabel->font(), 0.9, QFont::DemiBold));
    QLabel *detailLabel = makeLabel(detail, row);
    detailLabel->setFont(sized(detailLabel->font(), 0.8));
    detailLabel->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(titleLabel);
    texts->addWidget(detailLabel);
    // The stretch of 1 gives the texts all the width the marker leaves, which is what their word
    // wrap works against.
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

// As a Qt popup, the panel closes by itself when the user clicks outside it.
ImportFormatHelpView::ImportFormatHelpView(QWidget *parent)
    : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("importFormatHelp"));
    setAutoFillBackground(true);
    // The width is fixed, so wrapped text can only make the panel taller.
    setFixedWidth(kWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);

    QLabel *heading = makeLabel(tr("\u25a6  Format de fichier attendu"), this, "importHelpHeading");
    heading->setFont(sized(heading->font(), 1.1, QFont::Bold));
    layout->addWidget(heading);

    QLabel *intro
        = makeLabel(tr("Un artiste par ligne, une colonne par information. KVX reconna\u00eet les intitul\u00e9s "
                       "en fran\u00e7ais ou en anglais, avec ou sans accents."),
            this, "importHelpIntro");
    intro->setFont(sized(intro->font(), 0.9));
    intro->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(intro);

    auto *rows = new QVBoxLayout;
    rows->setSpacing(8);
    rows->addWidget(makeRow(tr("Artiste"), tr("Nom, Artist ou Name \u2014 seule colonne obligatoire."), true, this));
    rows->addWidget(
        makeRow(tr("Sc\u00e8ne"), tr("Stage. Par d\u00e9faut \u00ab MAIN STAGE \u00bb si absente."), false, this));
    rows->addWidget(makeRow(tr("Horaires"),
        tr("Get-in, Balance, Line-check, D\u00e9but/Fin show \u2014 au format 19h00 ou 19:00."), false, this));
    rows->addWidget(makeRow(tr("Technique"),
        tr("R\u00e9solution, Fr\u00e9quence, Media server, Entr\u00e9e principale/secours."), false, this));
    rows->addWidget(makeRow(tr("Autres"), tr("Statut, Notes ou toute colonne de remarques libres."), false, this));
    layout->addLayout(rows);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    QLabel *note
        = makeLabel(tr("Sans colonne d'horaires, les artistes sont quand m\u00eame import\u00e9s (avec \u00ab \u2014 "
                       "\u00bb \u00e0 la place de l'heure) \u2014 pensez \u00e0 les compl\u00e9ter ensuite dans la "
                       "fiche artiste."),
            this, "importHelpNote");
    note->setFont(sized(note->font(), 0.9));
    note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(note);
    adjustSize();
}

void ImportFormatHelpView::showBelow(const QWidget *anchor)
{
    // The size must be settled first, because centring reads the width.
    adjustSize();
    // Starts from the middle of the anchor's bottom edge in screen coordinates, then moves left by
    // half the panel. With that point at x 350 and a panel 300 wide, the left edge lands at 200.
    QPoint position = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    position.rx() -= width() / 2;
    move(position);
    show();
}

} // namespace scenovo
