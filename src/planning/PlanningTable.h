#pragma once

#include "model/Artist.h"

#include <QListView>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;

namespace scenovo {

class ColumnResizeHandle;
class PlanningColumns;
class PlanningRowDelegate;
class PlanningTableModel;
class ShowColorsStore;

// The list under the header. Qt's own selection is off: a left click reports
// the row with the modifiers of that click, a right click only asks for the
// row's menu.
class PlanningListView : public QListView
{
    Q_OBJECT
public:
    explicit PlanningListView(QWidget *parent = nullptr);

Q_SIGNALS:
    void rowClicked(const QUuid &artistID, Qt::KeyboardModifiers modifiers);
    void rowMenuRequested(const QUuid &artistID, const QPoint &globalPosition);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::optional<QUuid> artistAt(const QPoint &position) const;

    std::optional<QUuid> m_pressed;
};

// The column titles with the resize handles between them. It asks for no
// width: columns wider than the window are cut off at its edge.
class PlanningTableHeader : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLeadingPadding = 11;

    explicit PlanningTableHeader(PlanningColumns &columns, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    ColumnResizeHandle *handle(int leadingColumn) const { return m_handles.at(leadingColumn); }
    QLabel *title(int column) const { return m_titles.at(column); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void placeChildren();
    void applyColors();

    PlanningColumns &m_columns;
    QList<QLabel *> m_titles;
    QList<ColumnResizeHandle *> m_handles;
};

// The planning table: header row over the scrolling cards.
class PlanningTable : public QWidget
{
    Q_OBJECT
public:
    PlanningTable(PlanningColumns &columns, const ShowColorsStore *colors, QWidget *parent = nullptr);

    // Rows in planning order; the same rows again update in place.
    void setArtists(const QList<Artist> &sorted);
    void setSelectedIDs(const QSet<QUuid> &ids);

    PlanningTableModel *model() const { return m_model; }
    PlanningListView *listView() const { return m_list; }
    PlanningTableHeader *header() const { return m_header; }
    // Where a row's card is, in the list's viewport.
    QRect rowRect(const QUuid &artistID) const;

private:
    PlanningTableModel *m_model = nullptr;
    PlanningRowDelegate *m_delegate = nullptr;
    PlanningListView *m_list = nullptr;
    PlanningTableHeader *m_header = nullptr;
};

} // namespace scenovo
