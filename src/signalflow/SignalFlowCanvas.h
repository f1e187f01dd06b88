#pragma once

#include "signalflow/SignalFlowDrawing.h"

#include <QGraphicsView>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>

#include <optional>

class QGraphicsScene;

namespace scenovo {

class SignalFlowStore;
class SignalFlowCardItem;
class SignalFlowLinkItem;
class SignalFlowGridItem;

// The 1800 × 1100 canvas of the designer, scaled by the zoom about its
// top-left corner. One item per card and per link, so a drag repaints one
// card and its links; selection and positions live in the store, so the
// items are neither selectable nor movable by Qt.
class SignalFlowCanvas : public QGraphicsView
{
    Q_OBJECT
public:
    explicit SignalFlowCanvas(SignalFlowStore *store, QWidget *parent = nullptr);
    ~SignalFlowCanvas() override;

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    bool showsGrid() const;
    void setShowGrid(bool shown);

    // The travel that makes a press a drag, in view points.
    static constexpr double kDragDistance = 10;
    // A dragged card stays wholly on the canvas.
    static QPointF clampedToCanvas(const QPointF &centre);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void syncNodes();
    void syncLinks();
    void syncStates();
    void updateLinksOf(const QUuid &nodeID);
    SignalFlowCardItem *cardAt(const QPoint &viewPoint) const;

    SignalFlowStore *m_store;
    QGraphicsScene *m_scene;
    SignalFlowStyle m_style;
    double m_zoom = 1.0;
    bool m_shownOnce = false;
    SignalFlowGridItem *m_grid = nullptr;
    QList<SignalFlowCardItem *> m_cards;
    QList<SignalFlowLinkItem *> m_links;
    QHash<QUuid, QList<SignalFlowLinkItem *>> m_linksByNode;

    struct Press
    {
        QUuid nodeID;
        QPoint viewPoint;
        QPointF startPosition;
        bool dragging = false;
    };
    std::optional<Press> m_press;
};

} // namespace scenovo
