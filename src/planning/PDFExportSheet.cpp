/*
 * Shows artists with a check box each and turns the ticked ones into a PDF that is saved through a
 * file panel. m_selectedIDs is the one record of the selection: the boxes and the two header
 * buttons change it, then refreshSelection() copies it to the boxes, the count and the export
 * button. The three make functions for header, list and footer must therefore run before the first
 * selection, as they create those widgets. An export renders to memory first, opens the save panel
 * only on success, and accepts the dialog once the file is written.
 */
#include "planning/PDFExportSheet.h"

#include "export/RecapTexts.h"
#include "store/FestivalStore.h"
#include "ui/MessageAlert.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace scenovo {

namespace {

// Plain text format keeps Qt from reading markup in a name: an artist called "<b>X</b>" is shown
// with its tags.
QLabel *plainLabel(const QString &text, const QString &objectName)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// In a dialog, push buttons are auto-default and would take Enter while focused. Turning that off
// leaves Enter to the export button, which makeFooter() sets as the default.
QPushButton *button(const QString &text, const QString &objectName)
{
    auto *result = new QPushButton(text);
    result->setObjectName(objectName);
    result->setAutoDefault(false);
    return result;
}

} // namespace

// The artists are fixed here and the rows are built once, so later changes in the store do not
// alter the list.
PDFExportSheet::PDFExportSheet(FestivalStore &store, QList<Artist> artists, QWidget *parent, RecapRenderer renderer)
    : QDialog(parent)
    , m_store(store)
    , m_artists(std::move(artists))
    , m_renderer(std::move(renderer))
{
    setObjectName(QStringLiteral("pdfExportSheet"));
    setWindowTitle(tr("Export PDF"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(700, 520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(18);
    layout->addWidget(makeHeader());
    layout->addWidget(makeList(), 1);
    layout->addWidget(makeFooter());
    selectAllArtists();
}

QList<Artist> PDFExportSheet::displayOrder(const QList<Artist> &artists)
{
    QList<Artist> sorted = artists;
    // The start times compare as text: "09:30" comes before "10:00", whereas "9:30" would come
    // after it.
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const Artist &a, const Artist &b) { return a.showStart < b.showStart; });
    return sorted;
}

QWidget *PDFExportSheet::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    QLabel *title = plainLabel(tr("EXPORT PDF PAR ARTISTE"), QStringLiteral("sheetTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titles->addWidget(title);
    QLabel *subtitle = plainLabel(tr("S\u00e9lectionne les artistes \u00e0 inclure dans le r\u00e9capitulatif."),
        QStringLiteral("sheetSubtitle"));
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(subtitle);
    row->addLayout(titles);
    row->addStretch(1);
    QPushButton *all = button(tr("Tout s\u00e9lectionner"), QStringLiteral("selectAllButton"));
    connect(all, &QPushButton::clicked, this, &PDFExportSheet::selectAllArtists);
    row->addWidget(all);
    QPushButton *none = button(tr("Tout d\u00e9s\u00e9lectionner"), QStringLiteral("clearSelectionButton"));
    connect(none, &QPushButton::clicked, this, &PDFExportSheet::clearArtistSelection);
    row->addWidget(none);
    return header;
}

QWidget *PDFExportSheet::makeList()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("artistList"));
    scroll->setMinimumHeight(360);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setSpacing(6);
    // Only the rows are sorted. m_artists keeps the given order, which the export relies on.
    for (const Artist &artist : displayOrder(m_artists))
        rows->addWidget(makeRow(artist));
    // The stretch takes up spare height, so a short list stays at the top instead of spreading
    // out.
    rows->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

QWidget *PDFExportSheet::makeRow(const Artist &artist)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("artistRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(14);
    auto *check = new QCheckBox;
    check->setObjectName(QStringLiteral("artistCheck"));
    check->setProperty("artistID", artist.id);
    // The id is copied because artist refers to an element of makeList()'s temporary sorted list,
    // which is gone by the time a box is clicked.
    const QUuid id = artist.id;
    // clicked is emitted for a user's click but not by setChecked(), so refreshSelection() can
    // update the box without landing here again.
    connect(check, &QCheckBox::clicked, this, [this, id](bool checked) { setArtistSelected(id, checked); });
    m_checks.append({id, check});
    layout->addWidget(check);

    QLabel *time = plainLabel(artist.showStart, QStringLiteral("artistTime"));
    QFont timeFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    timeFont.setBold(true);
    time->setFont(timeFont);
    // One fixed width for all times makes the names line up from row to row.
    time->setFixedWidth(58);
    QPalette timePalette = time->palette();
    timePalette.setColor(QPalette::WindowText, QColor::fromRgbF(0.12, 0.58, 1.0));
    time->setPalette(timePalette);
    layout->addWidget(time);

    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel *name = plainLabel(artist.name, QStringLiteral("artistName"));
    QFont nameFont = name->font();
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    names->addWidget(name);
    QLabel *stage = plainLabel(artist.stage, QStringLiteral("artistStage"));
    QFont stageFont = stage->font();
    stageFont.setPointSizeF(stageFont.pointSizeF() * 0.85);
    stage->setFont(stageFont);
    stage->setForegroundRole(QPalette::PlaceholderText);
    names->addWidget(stage);
    layout->addLayout(names, 1);
    return row;
}

QWidget *PDFExportSheet::makeFooter()
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    m_count = plainLabel(QString(), QStringLiteral("selectionCount"));
    m_count->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_count);
    row->addStretch(1);
    QPushButton *cancel = button(tr("Annuler"), QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    m_export = button(tr("Exporter le PDF"), QStringLiteral("exportButton"));
    m_export->setDefault(true);
    connect(m_export, &QPushButton::clicked, this, &PDFExportSheet::exportSelectedArtists);
    row->addWidget(m_export);
    return footer;
}

void PDFExportSheet::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and must keep the user's ticks. A show made by the program starts again with
    // everything ticked.
    if (!event->spontaneous())
        selectAllArtists();
    QDialog::showEvent(event);
}

// The ids go into a set, so artists that share an id count as one in the label and are ticked or
// cleared together.
void PDFExportSheet::selectAllArtists()
{
    m_selectedIDs.clear();
    for (const Artist &artist : m_artists)
        m_selectedIDs.insert(artist.id);
    refreshSelection();
}

void PDFExportSheet::clearArtistSelection()
{
    m_selectedIDs.clear();
    refreshSelection();
}

void PDFExportSheet::setArtistSelected(const QUuid &id, bool selected)
{
    if (selected)
        m_selectedIDs.insert(id);
    else
        m_selectedIDs.remove(id);
    refreshSelection();
}

// Must follow every change to m_selectedIDs. It rewrites all the boxes rather than just the
// changed one, so a single path serves a click, select all and clear.
void PDFExportSheet::refreshSelection()
{
    for (const auto &[id, check] : std::as_const(m_checks)) {
        const QSignalBlocker blocker(check);
        check->setChecked(m_selectedIDs.contains(id));
    }
    m_count->setText(QString::number(m_selectedIDs.size()) + tr(" artiste(s) s\u00e9lectionn\u00e9(s)"));
    // An empty selection cannot be exported from the button. A direct call to
    // exportSelectedArtists() has no such check and hands the renderer an empty list.
    m_export->setEnabled(!m_selectedIDs.isEmpty());
}

void PDFExportSheet::exportSelectedArtists()
{
    QList<Artist> chosen;
    // Walking m_artists rather than the set gives the given order, since a QSet has no defined
    // one.
    for (const Artist &artist : m_artists) {
        if (m_selectedIDs.contains(artist.id))
            chosen.append(artist);
    }
    // The profile is read at the time of export, so a change made in the store while the dialog is
    // open is taken into account.
    const FestivalProfile profile = m_store.currentProject().profile;
    const PDFExportResult result = m_renderer(profile, chosen);
    if (!result.ok()) {
        showMessage(result.errorDescription());
        return;
    }
    saveRecapPDF(result.bytes(), recapFileNamePart(profile.name) + QStringLiteral("-artistes-selectionnes.pdf"));
}

void PDFExportSheet::saveRecapPDF(const QByteArray &bytes, const QString &fileName)
{
    QFileDialog *panel = makeRecapSavePanel(this, fileName);
    // open() returns at once and the user chooses later, so the lambda holds its own copy of the
    // bytes. QByteArray shares its data, which makes that copy cheap. When writing fails the
    // dialog stays open with its selection, and the export can be tried again.
    connect(panel, &QFileDialog::fileSelected, this, [this, bytes](const QString &path) {
        if (path.isEmpty())
            return;
        const QString failure = writeRecapFile(path, bytes);
        if (failure.isEmpty())
            accept();
        else
            showMessage(failure);
    });
    panel->open();
    Q_EMIT savePanelShown(panel);
}

void PDFExportSheet::showMessage(const QString &text)
{
    openMessageAlert(this, QStringLiteral("exportMessage"), tr("Export PDF"), text);
}

} // namespace scenovo
