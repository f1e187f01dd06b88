/*
 * Builds the designer's window: a sidebar that creates nodes from a typed name or from the
 * equipment inventory, a toolbar, and the canvas. The controls and the canvas share no node data
 * directly; both work on the SignalFlowStore, and its signals lead back to refresh, which sets the
 * controls from the store's state. Only the zoom and the grid go straight to the canvas. The
 * widgets refresh touches come from makeSidebar and makeToolbar, so both must have run before its
 * first call. PDF export works on copies of the lists taken when the panel opens.
 */
#include "signalflow/SignalFlowDesignerView.h"

#include "equipment/EquipmentStore.h"
#include "platform/SafeFile.h"
#include "signalflow/SignalFlowCanvas.h"
#include "signalflow/SignalFlowDrawing.h"
#include "signalflow/SignalFlowStore.h"
#include "signalflow/SignalFlowStyleFromPalette.h"
#include "ui/CaptionLabel.h"
#include "ui/KVXPalette.h"
#include "ui/MessageAlert.h"
#include "ui/TextStyles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace scenovo {

namespace {

// QSlider holds whole numbers only, so the zoom is kept in thousandths: 550 stands for 0.55 and
// 1500 for 1.5.
constexpr int kZoomMinimum = 550;
constexpr int kZoomMaximum = 1500;
constexpr int kZoomScale = 1000;

// Has no parent until the caller adds it to a layout, which then gives it one; makeDivider works
// the same way.
QLabel *makeHeading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(systemFont(11, QFont::Bold));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame *makeDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// Painted from the window's palette at each paint, so it follows a change of
// appearance without a palette of its own that its children would inherit.
class ControlBackground : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), KVXPalette::controlBackground(this));
    }
};

// One inventory item: its symbol, its name over its place (or its
// category), and a plus; a click adds it as a node.
class EquipmentRow : public QPushButton
{
public:
    // The button's own text and icon stay empty, and labels in a layout take their place. A plain
    // label ignores mouse presses, so a click on one still reaches the button.
    EquipmentRow(const Equipment &item, QWidget *parent)
        : QPushButton(parent)
    {
        setObjectName(QStringLiteral("equipmentRow"));
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        auto *symbol = new QLabel(this);
        symbol->setFixedWidth(24);
        symbol->setPixmap(symbolPixmap(symbolName(item.category)));
        row->addWidget(symbol);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new QLabel(item.name, this);
        name->setObjectName(QStringLiteral("equipmentRowName"));
        // The name is user data. Left to detect the format itself, a label could read a name
        // holding tags as rich text.
        name->setTextFormat(Qt::PlainText);
        name->setFont(systemFont(13, QFont::DemiBold));
        auto *place = new CaptionLabel(item.location.isEmpty() ? displayName(item.category) : item.location, this);
        place->setObjectName(QStringLiteral("equipmentRowPlace"));
        place->setWordWrap(false);
        // Inside a button a label would take the button's text role.
        name->setForegroundRole(QPalette::WindowText);
        place->setForegroundRole(QPalette::WindowText);
        texts->addWidget(name);
        texts->addWidget(place);
        row->addLayout(texts, 1);
        auto *plus = new QLabel(this);
        plus->setPixmap(QIcon::fromTheme(QStringLiteral("list-add")).pixmap(16, 16));
        row->addWidget(plus);
        setMinimumHeight(row->sizeHint().height());
    }

    // QPushButton would work out its size from its own text and icon, which are empty here, so the
    // layout's size is given instead.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // The base class is not called, so no native button frame is drawn over the rounded card. The
    // labels are child widgets and are painted on top afterwards.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(KVXPalette::cardBackground(this));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    QPixmap symbolPixmap(const QString &name) const
    {
        // The size is in device pixels and the drawing in logical ones: at a ratio of 2 the pixmap
        // is 40 × 40, while the symbol is still drawn in an 18 × 18 square with a margin of 1.
        QPixmap pixmap(QSize(20, 20) * devicePixelRatioF());
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        // A new pixmap's content is undefined until it is filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintSymbol(painter, name, QRectF(1, 1, 18, 18), KVXPalette::accentCyan());
        return pixmap;
    }
};

} // namespace

SignalFlowDesignerView::SignalFlowDesignerView(const AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("signalFlowDesigner"));
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(makeSidebar());

    auto *detail = new QWidget(this);
    auto *stack = new QVBoxLayout(detail);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The toolbar's handlers use m_canvas, which is created two steps later. This works because
    // makeToolbar sets its starting values before connecting them, so no handler runs in between.
    stack->addWidget(makeToolbar());
    stack->addWidget(makeDivider());
    m_canvas = new SignalFlowCanvas(m_stores.signalFlowStore, detail);
    stack->addWidget(m_canvas, 1);
    columns->addWidget(detail, 1);

    // A change of links is not listened to, since nothing refresh sets depends on them. The canvas
    // has its own connections to the store.
    if (SignalFlowStore *store = m_stores.signalFlowStore) {
        connect(store, &SignalFlowStore::nodesChanged, this, &SignalFlowDesignerView::refresh);
        connect(store, &SignalFlowStore::selectedNodeIDChanged, this, &SignalFlowDesignerView::refresh);
        connect(store, &SignalFlowStore::pendingSourceIDChanged, this, &SignalFlowDesignerView::refresh);
        connect(store, &SignalFlowStore::selectedLinkTypeChanged, this, &SignalFlowDesignerView::refresh);
    }
    if (EquipmentStore *equipment = m_stores.equipmentStore)
        connect(equipment, &EquipmentStore::itemsChanged, this, &SignalFlowDesignerView::rebuildEquipmentRows);
    // Neither store signals what it already holds, so the rows and the state of the controls are
    // set once here.
    rebuildEquipmentRows();
    refresh();
}

QWidget *SignalFlowDesignerView::makeSidebar()
{
    auto *sidebar = new ControlBackground(this);
    sidebar->setObjectName(QStringLiteral("signalFlowSidebar"));
    sidebar->setMinimumWidth(250);
    sidebar->setMaximumWidth(340);
    sidebar->resize(280, sidebar->height());
    auto *column = new QVBoxLayout(sidebar);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    column->addWidget(makeHeading(tr("BIBLIOTHÈQUE")));
    m_newNodeName = new QLineEdit(sidebar);
    m_newNodeName->setObjectName(QStringLiteral("newNodeName"));
    m_newNodeName->setPlaceholderText(tr("Nouvel élément"));
    column->addWidget(m_newNodeName);
    m_addButton = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), tr("Ajouter un élément"), sidebar);
    m_addButton->setObjectName(QStringLiteral("addNodeButton"));
    column->addWidget(m_addButton, 0, Qt::AlignLeft);
    // Return works even while the button is disabled, so addSignalFlowNode checks the name again
    // itself.
    connect(m_newNodeName, &QLineEdit::returnPressed, this, &SignalFlowDesignerView::addSignalFlowNode);
    connect(m_addButton, &QPushButton::clicked, this, &SignalFlowDesignerView::addSignalFlowNode);
    // Each keystroke can make the name empty or not, which decides whether the add button is
    // enabled.
    connect(m_newNodeName, &QLineEdit::textChanged, this, &SignalFlowDesignerView::refresh);

    column->addWidget(makeDivider());
    column->addWidget(makeHeading(tr("ÉQUIPEMENTS")));
    auto *scroll = new QScrollArea(sidebar);
    scroll->setObjectName(QStringLiteral("equipmentList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *rows = new QWidget(scroll);
    m_equipmentRows = new QVBoxLayout(rows);
    m_equipmentRows->setContentsMargins(0, 0, 0, 0);
    m_equipmentRows->setSpacing(8);
    // The stretch pushes the rows to the top and must stay the last entry: rebuildEquipmentRows
    // inserts before it and clears down to it.
    m_equipmentRows->addStretch(1);
    scroll->setWidget(rows);
    column->addWidget(scroll, 1);
    return sidebar;
}

QWidget *SignalFlowDesignerView::makeToolbar()
{
    auto *toolbar = new ControlBackground(this);
    toolbar->setObjectName(QStringLiteral("signalFlowToolbar"));
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);

    auto *linkLabel = new QLabel(tr("Lien"), toolbar);
    row->addWidget(linkLabel);
    m_linkType = new QComboBox(toolbar);
    m_linkType->setObjectName(QStringLiteral("linkTypePicker"));
    // Label, gap and picker together take 170: with a label 30 wide and a spacing of 12, the
    // picker gets 128.
    m_linkType->setFixedWidth(170 - linkLabel->sizeHint().width() - row->spacing());
    // The entries follow the order of allSignalLinkTypes, because both the handler below and
    // refresh turn an index into a type, or back, through that list.
    for (SignalLinkType type : allSignalLinkTypes())
        m_linkType->addItem(rawValue(type));
    // activated is sent only when the user picks an entry, so refresh can change the index without
    // writing back to the store.
    connect(m_linkType, &QComboBox::activated, this, [this](int index) {
        if (m_stores.signalFlowStore && index >= 0 && index < allSignalLinkTypes().size())
            m_stores.signalFlowStore->setSelectedLinkType(allSignalLinkTypes().at(index));
    });
    row->addWidget(m_linkType);

    // Created without text; refresh fills it in from linkButtonLabel.
    m_linkButton = new QPushButton(QIcon::fromTheme(QStringLiteral("insert-link")), QString(), toolbar);
    m_linkButton->setObjectName(QStringLiteral("linkButton"));
    connect(m_linkButton, &QPushButton::clicked, this, &SignalFlowDesignerView::beginLinkFromSelection);
    row->addWidget(m_linkButton);

    m_deleteButton = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-delete")), tr("Supprimer"), toolbar);
    m_deleteButton->setObjectName(QStringLiteral("deleteNodeButton"));
    QPalette destructive = m_deleteButton->palette();
    destructive.setColor(QPalette::ButtonText, KVXPalette::accentRed());
    m_deleteButton->setPalette(destructive);
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        if (m_stores.signalFlowStore)
            m_stores.signalFlowStore->deleteSelectedNode();
    });
    row->addWidget(m_deleteButton);

    m_exportButton = new QPushButton(QIcon::fromTheme(QStringLiteral("document-export")), tr("Exporter PDF"), toolbar);
    m_exportButton->setObjectName(QStringLiteral("exportPDFButton"));
    connect(m_exportButton, &QPushButton::clicked, this, &SignalFlowDesignerView::exportSignalFlowPDF);
    row->addWidget(m_exportButton);
    row->addStretch(1);

    m_grid = new QCheckBox(tr("Grille"), toolbar);
    m_grid->setObjectName(QStringLiteral("gridSwitch"));
    // Set before the connection is made, because m_canvas does not exist yet. The canvas shows its
    // grid from the start, so the two agree.
    m_grid->setChecked(true);
    connect(m_grid, &QCheckBox::toggled, this, [this](bool shown) { m_canvas->setShowGrid(shown); });
    row->addWidget(m_grid);

    m_zoom = new QSlider(Qt::Horizontal, toolbar);
    m_zoom->setObjectName(QStringLiteral("zoomSlider"));
    m_zoom->setRange(kZoomMinimum, kZoomMaximum);
    // 1000 thousandths are the canvas's starting zoom of 1.0, so nothing has to be sent to it.
    m_zoom->setValue(kZoomScale);
    m_zoom->setFixedWidth(150);
    row->addWidget(m_zoom);
    m_zoomText = new QLabel(zoomText(1.0), toolbar);
    m_zoomText->setObjectName(QStringLiteral("zoomText"));
    m_zoomText->setFont(monospacedFont(12));
    // A fixed width keeps the toolbar from shifting as the text goes from two digits to three.
    m_zoomText->setFixedWidth(52);
    row->addWidget(m_zoomText);
    connect(m_zoom, &QSlider::valueChanged, this, [this](int value) {
        const double zoom = double(value) / kZoomScale;
        m_canvas->setZoom(zoom);
        m_zoomText->setText(zoomText(zoom));
    });
    return toolbar;
}

// Rounds down instead of to the nearest: 1.238 gives 123.8 and shows as 123 %.
QString SignalFlowDesignerView::zoomText(double zoom)
{
    return QString::number(qint64(std::floor(zoom * 100))) + QStringLiteral(" %");
}

// The store's pending source decides the label, so it changes back as soon as the link is made or
// dropped there.
QString SignalFlowDesignerView::linkButtonLabel() const
{
    const bool armed = m_stores.signalFlowStore && m_stores.signalFlowStore->pendingSourceID();
    return armed ? tr("Choisir la destination") : tr("Relier");
}

// Derives the state of the controls afresh from the store and the name field, so it can be called
// at any time and in any order. Without a store the add, link and delete buttons are disabled.
void SignalFlowDesignerView::refresh()
{
    const SignalFlowStore *store = m_stores.signalFlowStore;
    const bool hasSelection = store && store->selectedNodeID();
    m_linkButton->setText(linkButtonLabel());
    m_linkButton->setEnabled(hasSelection);
    m_deleteButton->setEnabled(hasSelection);
    // Trimmed as in addSignalFlowNode, so a name made of spaces alone does not enable the button.
    m_addButton->setEnabled(store && !m_newNodeName->text().trimmed().isEmpty());
    if (store) {
        // A type that is not in the list gives -1, which leaves the picker with no entry chosen.
        const int index = int(allSignalLinkTypes().indexOf(store->selectedLinkType()));
        if (m_linkType->currentIndex() != index) {
            const QSignalBlocker blocker(m_linkType);
            m_linkType->setCurrentIndex(index);
        }
    }
}

void SignalFlowDesignerView::rebuildEquipmentRows()
{
    // The one entry left is the stretch at the end.
    while (m_equipmentRows->count() > 1) {
        QLayoutItem *item = m_equipmentRows->takeAt(0);
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        // takeAt hands the layout item to the caller, and deleting it does not delete its widget.
        delete item;
    }
    if (!m_stores.equipmentStore)
        return;
    QWidget *rows = m_equipmentRows->parentWidget();
    int index = 0;
    for (const Equipment &item : m_stores.equipmentStore->items()) {
        auto *row = new EquipmentRow(item, rows);
        // The click handler keeps the id and not the item, because the inventory may change before
        // the click. It looks the item up then, so the node gets current values, and an id that
        // has gone does nothing.
        const QUuid id = item.id;
        connect(row, &QPushButton::clicked, this, [this, id] {
            for (const Equipment &candidate : m_stores.equipmentStore->items()) {
                if (candidate.id == id) {
                    addEquipmentNode(candidate);
                    return;
                }
            }
        });
        // Counting up from 0 keeps the inventory's order and leaves the stretch last.
        m_equipmentRows->insertWidget(index++, row);
    }
}

// Places new nodes in a diagonal of five steps so that they do not cover each other: with 7 nodes
// k is 2, which gives (288, 248). The sixth node starts again at (220, 180).
QPointF SignalFlowDesignerView::newNodePosition(qsizetype nodeCount)
{
    const int k = int(nodeCount % 5);
    return QPointF(220 + 34 * k, 180 + 34 * k);
}

void SignalFlowDesignerView::addSignalFlowNode()
{
    SignalFlowStore *store = m_stores.signalFlowStore;
    const QString name = m_newNodeName->text().trimmed();
    if (!store || name.isEmpty())
        return;
    SignalFlowNode node;
    node.id = QUuid::createUuid();
    node.title = name;
    node.systemImage = QStringLiteral("rectangle.connected.to.line.below");
    // Counted before the node is added, so the first node gets step 0.
    node.position = newNodePosition(store->nodes().size());
    store->addNode(node);
    // Clearing the field sends textChanged, and refresh then disables the add button.
    m_newNodeName->clear();
}

// Each call makes a new id, so one piece of equipment can stand in the diagram several times. The
// nodes then share the same equipmentID.
void SignalFlowDesignerView::addEquipmentNode(const Equipment &item)
{
    SignalFlowStore *store = m_stores.signalFlowStore;
    if (!store)
        return;
    SignalFlowNode node;
    node.id = QUuid::createUuid();
    node.title = item.name;
    node.subtitle = item.location;
    node.systemImage = symbolName(item.category);
    node.position = newNodePosition(store->nodes().size());
    node.equipmentID = item.id;
    store->addNode(node);
}

// Makes the selected node the source of the next link. The link itself comes later, when a click
// on a card reaches the store's selectOrConnectNode.
void SignalFlowDesignerView::beginLinkFromSelection()
{
    if (SignalFlowStore *store = m_stores.signalFlowStore)
        store->setPendingSourceID(store->selectedNodeID());
}

void SignalFlowDesignerView::exportSignalFlowPDF()
{
    if (!m_stores.signalFlowStore)
        return;
    // What the file shows is the diagram as it is now, not when the panel closes.
    const QList<SignalFlowNode> nodes = m_stores.signalFlowStore->nodes();
    const QList<SignalFlowLink> links = m_stores.signalFlowStore->links();
    auto *panel = new QFileDialog(this, tr("Exporter PDF"));
    panel->setObjectName(QStringLiteral("signalFlowExportPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setNameFilter(tr("PDF (*.pdf)"));
    // Added when the user types a name without a suffix: "plan" is saved as "plan.pdf".
    panel->setDefaultSuffix(QStringLiteral("pdf"));
    panel->selectFile(QStringLiteral("Signal-Flow.pdf"));
    panel->setWindowModality(Qt::NonModal);
    // open returns at once and the file is chosen later, so the lists are captured by value. If
    // the panel is cancelled, fileSelected is not sent and nothing is written.
    connect(panel, &QFileDialog::fileSelected, this,
        [this, nodes, links](const QString &path) { renderSignalFlowPDF(path, nodes, links); });
    panel->open();
    Q_EMIT exportPanelOpened(panel);
}

void SignalFlowDesignerView::renderSignalFlowPDF(
    const QString &path, const QList<SignalFlowNode> &nodes, const QList<SignalFlowLink> &links)
{
    if (path.isEmpty())
        return;
    // The scenovo:: is needed, as the member of the same name hides the free function here. The
    // style is read now, so the colours are those at the time of saving, while the lists date from
    // the opening of the panel.
    const std::optional<QByteArray> bytes = scenovo::renderSignalFlowPDF(nodes, links, signalFlowStyle(this));
    FileFailure failure;
    // If rendering failed, the file is not touched.
    if (bytes && writeFileAtomically(path, *bytes, &failure))
        return;
    // The + binds tighter than the ?:, so the reason is added only to the message about saving, on
    // a line of its own and only if there is one.
    const QString message = !bytes ? tr("Impossible de générer le PDF.")
                                   : tr("Le fichier PDF n’a pas pu être enregistré.")
            + (failure.reason.isEmpty() ? QString() : QLatin1Char('\n') + failure.reason);
    openMessageAlert(this, QStringLiteral("signalFlowExportAlert"), tr("Export impossible"), message);
}

} // namespace scenovo
