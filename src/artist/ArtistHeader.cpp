/*
 * Draws the colour well and runs the top row of the sheet, where the artist's stage and name
 * colour are changed. refresh() copies the artist and fills the widgets from it; edits go straight
 * to the store and do not touch the widgets, which follow at the next refresh(). The stage menu
 * writes to the artist held when an entry is chosen, while the colour dialog writes to the one
 * held when it was opened.
 */
#include "artist/ArtistHeader.h"

#include "artist/ArtistBindings.h"
#include "artist/ArtistWidgets.h"
#include "model/ColorText.h"
#include "store/FestivalStore.h"
#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace scenovo {

NameColorWell::NameColorWell(QWidget *parent)
    : QToolButton(parent)
{
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Couleur du nom"));
}

void NameColorWell::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

// Paints the whole button, with no base call and so no button frame. The circle spans 1 to 23
// across and 0 to 22 down; its shadow, one pixel lower, ends at 23 and still fits the fixed 24
// pixel square.
void NameColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(1.0, 0.0, 22.0, 22.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 51));
    painter.drawEllipse(circle.translated(0.0, 1.0));
    // Resolved only while painting, so color() keeps returning the value as it was set and the
    // fill follows the current text colour.
    painter.setBrush(resolvedTextColor(m_color, primaryTextColor(this)));
    painter.drawEllipse(circle);
    QColor stroke = KVXPalette::separatorLine(this);
    // Scales the separator's own alpha instead of replacing it: 0.5 becomes 0.35.
    stroke.setAlphaF(stroke.alphaF() * 0.7f);
    painter.setPen(QPen(stroke, 1.0));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards keeps the 1 pixel stroke within the filled circle.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
}

// The constructor only keeps the store pointer. refresh(), the stage entries and the colour
// handler dereference it, so the store must exist before one of them runs.
ArtistHeader::ArtistHeader(FestivalStore *store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_name(new QLabel)
    , m_stage(new OptionMenuButton)
    , m_well(new NameColorWell)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);

    m_name->setObjectName(QStringLiteral("artistName"));
    m_name->setTextFormat(Qt::PlainText);
    QFont nameFont;
    nameFont.setFamilies({QStringLiteral("Helvetica Neue"), QStringLiteral("sans-serif")});
    nameFont.setPixelSize(25);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    column->addWidget(m_name);

    auto *stageRow = new QHBoxLayout;
    stageRow->setSpacing(4);
    auto *stageCaption = new QLabel(tr("Scène :"));
    stageCaption->setFont(systemFont(12));
    markTone(stageCaption, TextTone::secondary);
    stageRow->addWidget(stageCaption);
    m_stage->setObjectName(QStringLiteral("stagePicker"));
    setTextColor(m_stage, KVXPalette::accentBlue());
    // The stages are read from the store each time the builder runs. Each entry copies its stage
    // name but looks up the artist id only when chosen, so the write goes to the artist shown at
    // that moment.
    m_stage->setEntriesBuilder([this](OptionMenuButton *button) {
        for (const QString &stage : m_store->availableStages()) {
            button->addOption(stage,
                [this, stage] { m_store->updateArtistStringField(m_sheetArtist.id, ArtistTextField::stage, stage); });
        }
    });
    stageRow->addWidget(m_stage);
    stageRow->addStretch(1);
    column->addLayout(stageRow);
    row->addLayout(column, 1);

    m_well->setObjectName(QStringLiteral("nameColorWell"));
    row->addWidget(m_well, 0, Qt::AlignTop);
    connect(m_well, &QToolButton::clicked, this, &ArtistHeader::openColorDialog);
}

// The copy is taken first because the menu and the dialog address their writes through it. The
// well gets the colour as read, the name gets it resolved against the primary text colour.
void ArtistHeader::refresh(const Artist &sheetArtist)
{
    m_sheetArtist = sheetArtist;
    setLabelText(m_name, sheetArtist.name);
    const QColor color = readNameColor(*m_store, sheetArtist);
    m_well->setColor(color);
    setTextColor(m_name, resolvedTextColor(color, primaryTextColor(this)));
    m_stage->setValueText(readText(*m_store, sheetArtist, ArtistTextField::stage), tr("Non renseignée"));
}

QColor ArtistHeader::nameColor() const
{
    return m_name->palette().color(QPalette::WindowText);
}

void ArtistHeader::openColorDialog()
{
    // One dialog at a time: a second click raises the open one, which keeps its first target. The
    // guarded pointer turns null when closing deletes the dialog, so the next click makes a new
    // one.
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    auto *dialog = new QColorDialog(this);
    dialog->setObjectName(QStringLiteral("nameColorDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    // Starts from the colour on screen, so an artist without a colour of its own begins at the
    // text colour.
    dialog->setCurrentColor(resolvedTextColor(m_well->color(), primaryTextColor(this)));
    // Written once, on OK; the colour is addressed to the artist shown when
    // the dialog opened.
    const Artist target = m_sheetArtist;
    connect(dialog, &QColorDialog::colorSelected, this,
        [this, target](const QColor &color) { writeNameColor(*m_store, target, color); });
    m_dialog = dialog;
    // open() returns at once, so the dialog has to live on the heap and delete itself on close.
    dialog->open();
}

} // namespace scenovo
