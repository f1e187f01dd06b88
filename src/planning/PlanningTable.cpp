/*
 * Shows the artists as a list of cards under a header with resizable columns. PlanningTable feeds
 * rows and highlighted ids into its model, the delegate paints them, and the list only reports
 * clicks and menu requests by artist id. The selection is therefore decided elsewhere and returns
 * through setSelectedIDs. Header and delegate share one PlanningColumns object, whose changed
 * signal makes the header move its children and the list repaint.
 */
#include "planning/PlanningTable.h"

#include "planning/ColumnResizeHandle.h"
#include "planning/PlanningColumns.h"
#include "planning/PlanningRowDelegate.h"
#include "planning/PlanningTableModel.h"
#include "ui/TextStyles.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace scenovo {

PlanningListView::PlanningListView(QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("planningList"));
    // The highlight comes from the model's own set of ids; Qt's selection would be a second state
    // beside it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one row for all, which holds because the delegate gives the same
    // height to every row.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
}

std::optional<QUuid> PlanningListView::artistAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return std::nullopt;
    return index.data(PlanningTableModel::ArtistIDRole).toUuid();
}

void PlanningListView::mousePressEvent(QMouseEvent *event)
{
    // Qt would move its current row on any press, the right one included.
    m_pressed = event->button() == Qt::LeftButton ? artistAt(event->position().toPoint()) : std::nullopt;
    event->accept();
}

void PlanningListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click arrives as this event. Treating it as a press lets its
    // release count too, so two quick clicks on a row emit rowClicked twice.
    mousePressEvent(event);
}

void PlanningListView::mouseMoveEvent(QMouseEvent *event)
{
    // The base handler is left out, so dragging across rows neither selects nor starts a drag.
    event->accept();
}

void PlanningListView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    const std::optional<QUuid> released = artistAt(event->position().toPoint());
    const QUuid pressed = *m_pressed;
    // Cleared before the signal goes out, whether or not the release matches, so one press yields
    // at most one click.
    m_pressed.reset();
    // Like a button: the click counts when it ends on the row it began on.
    if (released == pressed)
        Q_EMIT rowClicked(pressed, event->modifiers());
}

void PlanningListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (const std::optional<QUuid> artist = artistAt(event->pos()))
        Q_EMIT rowMenuRequested(*artist, event->globalPos());
    // Accepted even on empty space, where no menu is requested, so the event does not travel on to
    // the parent widget.
    event->accept();
}

PlanningTableHeader::PlanningTableHeader(PlanningColumns &columns, QWidget *parent)
    : QWidget(parent)
    , m_columns(columns)
{
    setObjectName(QStringLiteral("planningHeader"));
    const QStringList titles = {tr("SHOW"), tr("ARTISTE"), tr("GET-IN"), tr("BALANCE"), tr("LINE-CHECK")};
    const QStringList names = {QStringLiteral("showTitle"), QStringLiteral("artistTitle"), QStringLiteral("getInTitle"),
        QStringLiteral("balanceTitle"), QStringLiteral("lineCheckTitle")};
    // Both lists above need an entry for each column up to Count. Handles sit between columns, so
    // the last column has none and five columns would give four handles.
    for (int column = 0; column < PlanningColumns::Count; ++column) {
        auto *title = new QLabel(titles.at(column), this);
        title->setObjectName(names.at(column));
        title->setFont(systemFont(11, QFont::Bold));
        title->setTextFormat(Qt::PlainText);
        m_titles.append(title);
        if (column + 1 < PlanningColumns::Count) {
            auto *handle = new ColumnResizeHandle(columns, column, this);
            handle->setObjectName(QStringLiteral("columnHandle%1").arg(column));
            m_handles.append(handle);
        }
    }
    applyColors();
    placeChildren();
    connect(&m_columns, &PlanningColumns::changed, this, [this] {
        placeChildren();
        updateGeometry();
    });
}

QSize PlanningTableHeader::sizeHint() const
{
    // Padding counts on both sides, plus one handle width per gap between columns. This is a
    // preferred width only; the minimum below is zero, so wide columns cannot force the window
    // wider.
    int width = 2 * kLeadingPadding + (PlanningColumns::Count - 1) * ColumnResizeHandle::kWidth;
    for (int w : m_columns.widths())
        width += w;
    return {width, minimumSizeHint().height()};
}

QSize PlanningTableHeader::minimumSizeHint() const
{
    return {0, std::max(ColumnResizeHandle::kHeight, m_titles.first()->sizeHint().height())};
}

// Walks from the left, giving each title its column width and each gap its handle. The handles
// keep their own size and are centred vertically, so they are moved rather than resized.
void PlanningTableHeader::placeChildren()
{
    const int height = minimumSizeHint().height();
    int x = kLeadingPadding;
    for (int column = 0; column < PlanningColumns::Count; ++column) {
        const int width = m_columns.width(column);
        m_titles.at(column)->setGeometry(x, 0, width, height);
        x += width;
        if (column < m_handles.size()) {
            m_handles.at(column)->move(x, (height - ColumnResizeHandle::kHeight) / 2);
            x += ColumnResizeHandle::kWidth;
        }
    }
}

void PlanningTableHeader::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // applyColors changes the labels' palettes and not the header's own, so it does not trigger
    // this branch again.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void PlanningTableHeader::applyColors()
{
    for (QLabel *title : std::as_const(m_titles)) {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, secondaryTextColor(this));
        title->setPalette(palette);
    }
}

PlanningTable::PlanningTable(PlanningColumns &columns, const ShowColorsStore *colors, QWidget *parent)
    : QWidget(parent)
    , m_model(new PlanningTableModel(this))
    , m_delegate(new PlanningRowDelegate(columns, colors, this))
    , m_list(new PlanningListView(this))
    , m_header(new PlanningTableHeader(columns, this))
{
    setObjectName(QStringLiteral("planningTable"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_header);
    layout->addWidget(m_list, 1);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // Column widths are not model data, so no dataChanged announces them. A repaint is enough
    // because row height does not depend on width.
    connect(&columns, &PlanningColumns::changed, m_list->viewport(), qOverload<>(&QWidget::update));
}

void PlanningTable::setArtists(const QList<Artist> &sorted)
{
    QScrollBar *bar = m_list->verticalScrollBar();
    const int scroll = bar->value();
    if (m_model->setArtists(sorted)) {
        // A reset of the rows would send the list back to the top.
        m_list->doItemsLayout();
        bar->setValue(scroll);
    }
}

void PlanningTable::setSelectedIDs(const QSet<QUuid> &ids)
{
    m_model->setSelectedIDs(ids);
}

QRect PlanningTable::rowRect(const QUuid &artistID) const
{
    const int row = m_model->rowOf(artistID);
    // An unknown artist gives a null rectangle, and a row scrolled out of view gives one outside
    // the viewport.
    return row < 0 ? QRect() : m_list->visualRect(m_model->index(row));
}

} // namespace scenovo
