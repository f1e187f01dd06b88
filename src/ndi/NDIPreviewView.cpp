/*
 * Lays out the NDI preview: a header with the stream name, settings and status indicator, a
 * divider, and a view that a supplied factory builds for the configured source. The constructor
 * creates them from top to bottom, and afterwards configurationChanged drives refresh. That
 * updates the texts each time but replaces the view only when the source differs from
 * m_previewSource. Colours are set apart from the layout, in applyColors, so that they can follow
 * palette changes.
 */
#include "ndi/NDIPreviewView.h"

#include "ndi/NDIManager.h"
#include "ndi/NDIStatusIndicator.h"
#include "ui/KVXPalette.h"
#include "ui/SceneIds.h"
#include "ui/TextStyles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace scenovo {

namespace {

constexpr int kHeadlinePixelSize = 13;
constexpr int kCaptionPixelSize = 11;
constexpr int kHeaderPadding = 14;
constexpr int kHeaderSpacing = 12;

// Three linked nodes in the cyan accent: the network symbol of the header.
class NetworkGlyph final : public QWidget
{
public:
    explicit NetworkGlyph(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor cyan = KVXPalette::accentCyan();
        // With a radius of 3.2 the nodes span 1.8 to 20.2 in both directions, which fits the fixed
        // 22 × 22 size.
        const QPointF top(11, 5), left(5, 17), right(17, 17);
        painter.setPen(QPen(cyan, 1.6));
        painter.drawLine(top, left);
        painter.drawLine(top, right);
        painter.drawLine(left, right);
        painter.setPen(Qt::NoPen);
        painter.setBrush(cyan);
        for (const QPointF &node : {top, left, right})
            painter.drawEllipse(node, 3.2, 3.2);
    }
};

} // namespace

QString previewedSceneIdentifier(NDISource source)
{
    switch (source) {
    case NDISource::live:
        return QString::fromLatin1(kBroadcastScene);
    case NDISource::planning:
        return QString::fromLatin1(kPlanningScene);
    case NDISource::dashboard:
        // Leaves the switch for the main scene below, which is also the result for a value outside
        // the enumerators.
        break;
    }
    return QString::fromLatin1(kMainScene);
}

NDIPreviewView::NDIPreviewView(const AppStores &stores, NDIPreviewFactory factory, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_factory(std::move(factory))
{
    setObjectName(QStringLiteral("ndiPreviewView"));
    setWindowTitle(tr("Prévisualisation NDI"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    m_divider = new QWidget(this);
    m_divider->setObjectName(QStringLiteral("ndiPreviewDivider"));
    m_divider->setFixedHeight(1);
    // A plain child widget does not paint its Window colour by itself; without this the separator
    // colour set in applyColors would not show.
    m_divider->setAutoFillBackground(true);
    column->addWidget(m_divider);

    if (NDIManager *manager = m_stores.ndiManager) {
        // Taking the source now lets buildPreview create the right view at once, and the closing
        // refresh then finds no difference to rebuild for. Without a manager the source stays
        // live.
        m_previewSource = manager->configuration().source;
        connect(manager, &NDIManager::configurationChanged, this, &NDIPreviewView::refresh);
    }
    // Must follow the header and divider, because the first view is appended to the end of the
    // column.
    buildPreview(m_previewSource);
    applyColors();
    refresh();
}

QWidget *NDIPreviewView::makeHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("ndiPreviewHeader"));
    m_header->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(kHeaderPadding, kHeaderPadding, kHeaderPadding, kHeaderPadding);
    row->setSpacing(kHeaderSpacing);
    row->addWidget(new NetworkGlyph(m_header), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_streamName = new QLabel(m_header);
    m_streamName->setObjectName(QStringLiteral("ndiPreviewStreamName"));
    m_streamName->setTextFormat(Qt::PlainText);
    m_streamName->setFont(systemFont(kHeadlinePixelSize, QFont::DemiBold));
    m_summary = new QLabel(m_header);
    m_summary->setObjectName(QStringLiteral("ndiPreviewSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setFont(systemFont(kCaptionPixelSize));
    texts->addWidget(m_streamName, 0, Qt::AlignLeft);
    texts->addWidget(m_summary, 0, Qt::AlignLeft);
    row->addLayout(texts);
    // The stretch takes up the free width and pushes the indicator to the right edge.
    row->addStretch(1);
    row->addWidget(new NDIStatusIndicator(m_stores.ndiManager, m_header), 0, Qt::AlignVCenter);
    return m_header;
}

QString NDIPreviewView::summaryLine(const NDIConfiguration &configuration)
{
    return rawValue(configuration.resolution) + QStringLiteral(" · ")
        + QString::number(rawValue(configuration.frameRate)) + QStringLiteral(" fps") + QStringLiteral(" · SORTIE NDI");
}

void NDIPreviewView::refresh()
{
    const NDIConfiguration configuration
        = m_stores.ndiManager ? m_stores.ndiManager->configuration() : NDIConfiguration();
    m_streamName->setText(configuration.streamName);
    m_summary->setText(summaryLine(configuration));
    // A new name, rate or resolution leaves the current view in place, along with whatever state
    // it holds.
    if (configuration.source != m_previewSource)
        buildPreview(configuration.source);
}

void NDIPreviewView::buildPreview(NDISource source)
{
    // Relies on the constructor having installed a QVBoxLayout on this widget before the first
    // call.
    auto *column = static_cast<QVBoxLayout *>(layout());
    QWidget *built = m_factory ? m_factory(source, m_stores, this) : nullptr;
    // An empty factory, or one that returns null, gives a blank widget, so m_preview is set after
    // every call.
    if (!built)
        built = new QWidget(this);
    built->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (m_preview) {
        // replaceWidget puts the new view in the old one's place and returns the old layout item,
        // which the caller must delete. Deleting that item does not delete its widget, hence the
        // separate delete of m_preview.
        delete column->replaceWidget(m_preview, built);
        delete m_preview;
    } else {
        column->addWidget(built, 1);
    }
    m_preview = built;
    m_previewSource = source;
}

void NDIPreviewView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void NDIPreviewView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // When this view sits inside another window, that window gets the title, since a title set on
    // a child widget is not displayed. By the time of the show event, window() returns the actual
    // host.
    if (window() != this)
        window()->setWindowTitle(windowTitle());
}

void NDIPreviewView::applyColors()
{
    // A palette change that arrives before makeHeader has created the summary label is ignored;
    // the constructor applies the colours once all the parts exist.
    if (!m_summary)
        return;
    QPalette header = m_header->palette();
    header.setColor(QPalette::Window, KVXPalette::controlBackground(this));
    m_header->setPalette(header);
    QPalette divider = m_divider->palette();
    divider.setColor(QPalette::Window, KVXPalette::separatorLine(this));
    m_divider->setPalette(divider);
    QPalette summary = m_summary->palette();
    summary.setColor(QPalette::WindowText, secondaryTextColor(this));
    m_summary->setPalette(summary);
}

} // namespace scenovo
