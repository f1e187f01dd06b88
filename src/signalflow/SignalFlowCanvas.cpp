/*
 * Shows the store's nodes and links as scene items and turns mouse gestures into calls on the
 * store. Data runs in a loop: a drag moves no card itself but asks the store, whose signals then
 * bring syncNodes, syncLinks or syncStates to update the items. Cards stand in m_cards in the
 * order of the node list, and links are also filed by node id so that a moved card finds its own.
 * The items read colours through a pointer to the one m_style, which is therefore replaced in
 * place and never reallocated.
 */
#include "signalflow/SignalFlowCanvas.h"

#include "signalflow/SignalFlowStore.h"
#include "signalflow/SignalFlowStyleFromPalette.h"

#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace scenovo {

// A separate item lets the grid be hidden without touching cards or links. Its z of -2 keeps it
// under the links, which start at -1.
class SignalFlowGridItem : public QGraphicsItem
{
public:
    explicit SignalFlowGridItem(const SignalFlowStyle *style)
        : m_style(style)
    {
        setZValue(-2);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    QRectF boundingRect() const override { return QRectF(0, 0, kSignalFlowCanvasWidth, kSignalFlowCanvasHeight); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        paintGrid(*painter, *m_style, boundingRect().size());
    }

private:
    const SignalFlowStyle *m_style;
};

// The link's z is -1 plus a ten-millionth per place in the list: the first lies at -1, the second
// at -0.9999999. They thus keep their order while staying below the cards, whose z starts at 0.
class SignalFlowLinkItem : public QGraphicsItem
{
public:
    SignalFlowLinkItem(const SignalFlowStyle *style, const SignalFlowLink &link, int index)
        : m_style(style)
        , m_link(link)
    {
        // Under every card, in list order.
        setZValue(-1 + index * 1e-7);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    const SignalFlowLink &link() const { return m_link; }
    // An end is empty when its node is not in the list. The item then stays in the scene but has
    // no geometry and draws nothing, until a later call supplies both ends.
    void setEnds(const std::optional<QPointF> &source, const std::optional<QPointF> &destination)
    {
        // Qt must hear of the change while boundingRect still returns the old bounds, or the old
        // curve could stay on screen.
        prepareGeometryChange();
        // One infinite or NaN coordinate would spoil the computed curve and its bounds, so such a
        // link counts as having no end.
        const bool drawable = source && destination && std::isfinite(source->x()) && std::isfinite(source->y())
            && std::isfinite(destination->x()) && std::isfinite(destination->y());
        m_geometry = drawable ? std::optional(linkGeometry(*source, *destination)) : std::nullopt;
        m_bounds = m_geometry ? linkBounds(*m_geometry) : QRectF();
        // A link wholly off the canvas gets empty bounds, and paint tests for that.
        if (!m_bounds.intersects(QRectF(0, 0, kSignalFlowCanvasWidth, kSignalFlowCanvasHeight)))
            m_bounds = QRectF();
    }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (m_geometry && !m_bounds.isEmpty())
            paintLink(*painter, *m_style, *m_geometry, m_link.type);
    }

private:
    const SignalFlowStyle *m_style;
    SignalFlowLink m_link;
    std::optional<LinkGeometry> m_geometry;
    QRectF m_bounds;
};

// A card is drawn around its local origin and placed by its item position. Its z is its index in
// the node list, set by syncNodes.
class SignalFlowCardItem : public QGraphicsItem
{
public:
    SignalFlowCardItem(const SignalFlowStyle *style, const SignalFlowNode &node)
        : m_style(style)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        // A card's text, symbol and shadow are drawn once per look, not per frame.
        setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        setNode(node);
    }
    const SignalFlowNode &node() const { return m_node; }
    void setNode(const SignalFlowNode &node)
    {
        // Compared before m_node is overwritten. A card that only moves needs no repaint, since
        // its cached picture is just shown elsewhere.
        const bool looksChanged
            = node.title != m_node.title || node.subtitle != m_node.subtitle || node.systemImage != m_node.systemImage;
        m_node = node;
        const bool finite = std::isfinite(node.position.x()) && std::isfinite(node.position.y());
        // A card far off the canvas is hidden rather than placed at a huge offset.
        const bool onCanvas = finite
            && cardRect(node.position).intersects(QRectF(0, 0, kSignalFlowCanvasWidth, kSignalFlowCanvasHeight));
        setVisible(onCanvas);
        // A hidden card keeps its former item position, so code that needs the real one reads
        // node().position instead, as cardAt does.
        if (onCanvas && pos() != node.position)
            setPos(node.position);
        if (looksChanged)
            update();
    }
    void setStates(bool selected, bool pending)
    {
        // syncStates calls this for each card at every change of selection, so the early return
        // limits repainting to cards whose state differs.
        if (selected == m_selected && pending == m_pending)
            return;
        m_selected = selected;
        m_pending = pending;
        update();
    }
    bool isSelectedNode() const { return m_selected; }
    bool isPendingNode() const { return m_pending; }
    QRectF boundingRect() const override
    {
        // The shadow falls outside the card's rectangle. Without this margin it would be cut off
        // in the cache and leave traces when the card moves.
        const double margin = cardShadowMargin();
        return cardRect(QPointF(0, 0)).adjusted(-margin, -margin, margin, margin);
    }
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(cardRect(QPointF(0, 0)));
        return path;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The item's own position already shifts the painter. With the node's position left in, a
        // card at (400, 300) would be drawn at (800, 600).
        SignalFlowNode atOrigin = m_node;
        atOrigin.position = QPointF(0, 0);
        paintCard(*painter, *m_style, atOrigin, m_selected, m_pending);
    }

private:
    const SignalFlowStyle *m_style;
    SignalFlowNode m_node;
    bool m_selected = false;
    bool m_pending = false;
};

SignalFlowCanvas::SignalFlowCanvas(SignalFlowStore *store, QWidget *parent)
    : QGraphicsView(parent)
    , m_store(store)
    , m_scene(new QGraphicsScene(this))
    , m_style(signalFlowStyle(this))
{
    setObjectName(QStringLiteral("signalFlowCanvas"));
    // A fixed canvas: by default a scene grows with its items.
    m_scene->setSceneRect(0, 0, kSignalFlowCanvasWidth, kSignalFlowCanvasHeight);
    setScene(m_scene);
    // Matters when the canvas is smaller than the view: at a zoom of 0.55 it measures 990 × 605
    // and would otherwise be centred.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Zoom scales about the canvas's top-left corner.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setDragMode(QGraphicsView::NoDrag);
    setRenderHint(QPainter::Antialiasing);
    // Only changed regions are repainted, so each item's boundingRect must cover all that it
    // draws.
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // The view no longer saves and restores the painter around each item, so a paint function that
    // leaves a changed pen or transform behind can affect the next item.
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(m_style.windowBackground);

    m_grid = new SignalFlowGridItem(&m_style);
    m_scene->addItem(m_grid);

    if (m_store) {
        connect(m_store, &SignalFlowStore::nodesChanged, this, &SignalFlowCanvas::syncNodes);
        connect(m_store, &SignalFlowStore::linksChanged, this, &SignalFlowCanvas::syncLinks);
        connect(m_store, &SignalFlowStore::selectedNodeIDChanged, this, &SignalFlowCanvas::syncStates);
        connect(m_store, &SignalFlowStore::pendingSourceIDChanged, this, &SignalFlowCanvas::syncStates);
    }
    // The signals report only later changes, so what the store already holds is loaded here.
    syncNodes();
    syncLinks();
}

// The scene is a child of this view and owns the items in it, so they go with it.
SignalFlowCanvas::~SignalFlowCanvas() = default;

// Replaces the transform instead of multiplying it, so successive zooms do not compound. Zero is
// not allowed: mouseMoveEvent divides by this value.
void SignalFlowCanvas::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    setTransform(QTransform::fromScale(zoom, zoom));
}

bool SignalFlowCanvas::showsGrid() const
{
    return m_grid->isVisible();
}

void SignalFlowCanvas::setShowGrid(bool shown)
{
    m_grid->setVisible(shown);
}

// Keeps the centre half a card away from each edge. std::clamp needs its low bound not above its
// high one, so the canvas must be at least as large as a card.
QPointF SignalFlowCanvas::clampedToCanvas(const QPointF &centre)
{
    constexpr double halfWidth = kCardWidth / 2;
    constexpr double halfHeight = kCardHeight / 2;
    return QPointF(std::clamp(centre.x(), halfWidth, kSignalFlowCanvasWidth - halfWidth),
        std::clamp(centre.y(), halfHeight, kSignalFlowCanvasHeight - halfHeight));
}

void SignalFlowCanvas::syncNodes()
{
    const QList<SignalFlowNode> &nodes = m_store ? m_store->nodes() : QList<SignalFlowNode>();
    // Cards follow the list by position: a move or an edit updates its card,
    // an addition appends one, a removal rebuilds from where the lists part.
    qsizetype common = 0;
    // With cards A, B, C, D and nodes A, C, D, the lists part at 1: the cards of B, C and D are
    // deleted, then C and D get new ones. This keeps index, z and list order in step.
    while (common < m_cards.size() && common < nodes.size() && m_cards.at(common)->node().id == nodes.at(common).id)
        ++common;
    for (qsizetype i = m_cards.size() - 1; i >= common; --i)
        delete m_cards.takeAt(i);
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const SignalFlowNode &node = nodes.at(i);
        if (i < common) {
            SignalFlowCardItem *card = m_cards.at(i);
            // Read before setNode overwrites the card's copy.
            const bool moved
                = card->node().position.x() != node.position.x() || card->node().position.y() != node.position.y();
            if (card->node() == node)
                continue;
            card->setNode(node);
            // Cards further down may still hold old positions here. If both ends of a link moved,
            // the link is set again when the second card is reached, and ends up right.
            if (moved)
                updateLinksOf(node.id);
            continue;
        }
        auto *card = new SignalFlowCardItem(&m_style, node);
        card->setZValue(double(i));
        m_scene->addItem(card);
        m_cards.append(card);
    }
    // A new card may be the end of a link that could not be drawn before, so the links are looked
    // up afresh.
    if (common < nodes.size() || common < m_cards.size())
        syncLinks();
    syncStates();
}

void SignalFlowCanvas::syncLinks()
{
    for (SignalFlowLinkItem *item : std::as_const(m_links))
        delete item;
    m_links.clear();
    m_linksByNode.clear();
    if (!m_store)
        return;
    QHash<QUuid, QPointF> positions;
    for (const SignalFlowNode &node : m_store->nodes()) {
        // If an id occurs twice the first node wins, as in updateLinksOf, which searches the cards
        // from the front. A link's end thus does not jump between two nodes.
        if (!positions.contains(node.id))
            positions.insert(node.id, node.position);
    }
    const auto positionOf = [&positions](const QUuid &id) -> std::optional<QPointF> {
        const auto found = positions.constFind(id);
        return found == positions.cend() ? std::nullopt : std::optional(*found);
    };
    int index = 0;
    for (const SignalFlowLink &link : m_store->links()) {
        auto *item = new SignalFlowLinkItem(&m_style, link, index++);
        item->setEnds(positionOf(link.sourceID), positionOf(link.destinationID));
        m_scene->addItem(item);
        m_links.append(item);
        m_linksByNode[link.sourceID].append(item);
        // A link from a node to itself is filed once, or a move would update it twice.
        if (link.destinationID != link.sourceID)
            m_linksByNode[link.destinationID].append(item);
    }
}

// Serves drags: the link items are kept and only their ends change. The ends come from the cards,
// so the moved card must have received its new node first.
void SignalFlowCanvas::updateLinksOf(const QUuid &nodeID)
{
    const auto found = m_linksByNode.constFind(nodeID);
    if (found == m_linksByNode.cend())
        return;
    const auto positionOf = [this](const QUuid &id) -> std::optional<QPointF> {
        for (const SignalFlowCardItem *card : std::as_const(m_cards)) {
            if (card->node().id == id)
                return card->node().position;
        }
        return std::nullopt;
    };
    for (SignalFlowLinkItem *item : *found)
        item->setEnds(positionOf(item->link().sourceID), positionOf(item->link().destinationID));
}

void SignalFlowCanvas::syncStates()
{
    const std::optional<QUuid> selected = m_store ? m_store->selectedNodeID() : std::nullopt;
    const std::optional<QUuid> pending = m_store ? m_store->pendingSourceID() : std::nullopt;
    // An empty optional equals no id, so without a selection or pending source the comparison is
    // false for each card.
    for (SignalFlowCardItem *card : std::as_const(m_cards))
        card->setStates(selected == card->node().id, pending == card->node().id);
}

SignalFlowCardItem *SignalFlowCanvas::cardAt(const QPoint &viewPoint) const
{
    // The topmost card under the point: a later node lies over an earlier one.
    const QPointF scenePoint = mapToScene(viewPoint);
    // Walking backwards matches the z order, which rises with the index.
    for (qsizetype i = m_cards.size() - 1; i >= 0; --i) {
        SignalFlowCardItem *card = m_cards.at(i);
        if (card->isVisible() && cardRect(card->node().position).contains(scenePoint))
            return card;
    }
    return nullptr;
}

void SignalFlowCanvas::mousePressEvent(QMouseEvent *event)
{
    // Done for any button, so a right press in the middle of a drag ends it: later moves find no
    // press.
    m_press.reset();
    if (event->button() != Qt::LeftButton)
        return;
    if (SignalFlowCardItem *card = cardAt(event->position().toPoint()))
        m_press = Press {card->node().id, event->position().toPoint(), card->node().position, false};
}

void SignalFlowCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_press || !m_store)
        return;
    // Measured from the press and not from the last move, so neither rounding nor clamping adds up
    // over a long drag.
    const QPointF delta = event->position() - QPointF(m_press->viewPoint);
    // Once the distance is passed the drag stays a drag, even if the pointer comes back near its
    // start.
    if (!m_press->dragging && std::hypot(delta.x(), delta.y()) < kDragDistance)
        return;
    m_press->dragging = true;
    const QUuid id = m_press->nodeID;
    m_store->setSelectedNodeID(id);
    // The delta is in view points and the node in canvas units: at a zoom of 0.5, 50 points of
    // travel move the card by 100.
    m_store->moveNode(id, clampedToCanvas(m_press->startPosition + delta / m_zoom));
}

void SignalFlowCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_press || event->button() != Qt::LeftButton)
        return;
    const Press press = *m_press;
    // Cleared before the store is called, so whatever its signals set off finds no press under
    // way.
    m_press.reset();
    if (!press.dragging && m_store)
        m_store->selectOrConnectNode(press.nodeID);
}

// Qt sends the second press of a quick pair as a double click. Unless it is passed on, the release
// that follows finds no press and the tap is lost.
void SignalFlowCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second click is one more tap.
    mousePressEvent(event);
}

void SignalFlowCanvas::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    // Opens on the canvas's top-left corner, where the first nodes are.
    if (!m_shownOnce) {
        // Later shows leave the scroll position where the user put it.
        m_shownOnce = true;
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }
}

void SignalFlowCanvas::changeEvent(QEvent *event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Assigned in place, so the pointers held by the items stay valid and lead to the new
        // values.
        m_style = signalFlowStyle(this);
        setBackgroundBrush(m_style.windowBackground);
        m_scene->update();
    }
}

} // namespace scenovo
