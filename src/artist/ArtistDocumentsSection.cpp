/*
 * Shows and edits the documents of one artist and department as a collapsible list that also takes
 * dropped files. Imports and deletions go to the store, then refresh() reads the list back,
 * rebuilds the rows if needed and ends in showState(), which sets what is visible from the
 * expanded flag, the rows and the error message. The list card and the drop zone both watch one
 * drop flag through a pointer, so a change to it must be followed by a repaint of both. Files are
 * opened through the replaceable opener and chosen through the replaceable chooser.
 */
#include "artist/ArtistDocumentsSection.h"

#include "artist/ArtistWidgets.h"
#include "store/FestivalStore.h"
#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace scenovo {

namespace {

// The symbol name and colour a row passes to its SymbolLabel.
struct KindLook
{
    QString symbol;
    QColor color;
};

// The secondary colour comes from the caller because it depends on a widget; it is used only for
// the generic look. The switch has no default branch, so a compiler can warn about a new kind, and
// a value that matches no case still gets the generic look below.
KindLook kindLook(ArtistDocumentKind kind, const QColor &secondary)
{
    switch (kind) {
    case ArtistDocumentKind::rider:
        return {QStringLiteral("doc.text"), KVXPalette::accentBlue()};
    case ArtistDocumentKind::patch:
        return {QStringLiteral("point.3.connected.trianglepath.dotted"), KVXPalette::accentOrange()};
    case ArtistDocumentKind::stagePlot:
        return {QStringLiteral("rectangle.3.group"), KVXPalette::accentCyan()};
    case ArtistDocumentKind::image:
        return {QStringLiteral("photo"), KVXPalette::accentGreen()};
    case ArtistDocumentKind::video:
        return {QStringLiteral("film"), KVXPalette::accentRed()};
    case ArtistDocumentKind::spreadsheet:
        return {QStringLiteral("tablecells"), KVXPalette::accentGreen()};
    case ArtistDocumentKind::other:
        break;
    }
    return {QStringLiteral("doc"), secondary};
}

// A name cut to one line with an ellipsis.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // The cut is worked out at each paint for the current width, while text() keeps the full name.
    // The base class is not called, as it would draw the uncut text over this one.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(
            rect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
    // A QLabel asks for the width of its whole text as a minimum, so a long name would keep the
    // row from shrinking. A width of 20 lets the layout squeeze the label until the ellipsis
    // appears.
    QSize minimumSizeHint() const override { return QSize(20, QLabel::minimumSizeHint().height()); }
};

// One document: a double click anywhere opens it.
class DocumentRow : public QFrame
{
public:
    // The callback is called without a check, so it must not be empty.
    DocumentRow(std::function<void()> open, QWidget *parent = nullptr)
        : QFrame(parent)
        , m_open(std::move(open))
    { }

protected:
    // Labels leave double clicks unhandled, so those travel up to the row; the buttons take their
    // own.
    void mouseDoubleClickEvent(QMouseEvent *) override { m_open(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 9, 9);
        // White at alpha 9 of 255, about 3.5 percent, only lightens the card behind the row.
        painter.fillPath(shape, QColor(255, 255, 255, 9));
    }

private:
    std::function<void()> m_open;
};

// The card under the list, or the dashed drop zone while there is none.
class DocumentsFrame : public QWidget
{
public:
    // The flag is borrowed, not owned: it must outlive the frame, and it is read anew at each
    // paint. Changing it does not repaint the frame by itself.
    DocumentsFrame(bool dashed, const bool *targeted, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_dashed(dashed)
        , m_targeted(targeted)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A stroke is centred on its path, so the widest one, 2 pixels, reaches 1 pixel outwards.
        // The inset keeps that inside the widget.
        const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath shape;
        shape.addRoundedRect(bounds, 12, 12);
        painter.fillPath(shape, KVXPalette::cardBackground(this));
        QPen pen;
        if (m_dashed) {
            pen = QPen(*m_targeted ? KVXPalette::accentCyan() : QColor(255, 255, 255, 20), *m_targeted ? 2.0 : 1.0);
            // Qt counts dashes in pen widths. Dividing keeps them 6 pixels long with gaps of 5 at
            // both widths: 6 and 5 units at width 1, 3 and 2.5 units at width 2.
            pen.setDashPattern({6.0 / pen.widthF(), 5.0 / pen.widthF()});
        } else {
            // Without a drag the outline is transparent, so the card shows only its fill.
            pen = QPen(*m_targeted ? KVXPalette::accentCyan() : QColor(Qt::transparent), 2.0);
        }
        // The default square cap would lengthen each dash by half a pen width at both ends and eat
        // into the gaps. It is set here because the branches above replace the whole pen.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawPath(shape);
    }

private:
    bool m_dashed;
    const bool *m_targeted;
};

// The fallback text appears when the icon theme has no such icon, since an icon-only tool button
// with a null icon shows its text. The button has no parent yet; the layout it is added to gives
// it one.
QToolButton *makeIconButton(const QString &symbol, const QString &fallback, const QString &help)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(QIcon::fromTheme(themeIconName(symbol)));
    button->setText(fallback);
    button->setToolTip(help);
    return button;
}

} // namespace

// Members are initialised in the order the class declares them, so m_list must stay declared
// before m_listLayout, which is built on it. Both frames get the address of the same drop flag,
// which lives as long as the section that owns them.
ArtistDocumentsSection::ArtistDocumentsSection(FestivalStore *store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_opener(desktopDocumentOpener())
    , m_toggle(new QToolButton)
    , m_title(new QLabel)
    , m_count(new QLabel)
    , m_add(new QToolButton)
    , m_body(new QWidget)
    , m_list(new DocumentsFrame(false, &m_isDropTargeted))
    , m_listLayout(new QVBoxLayout(m_list))
    , m_dropZone(new DocumentsFrame(true, &m_isDropTargeted))
    , m_error(new QLabel)
{
    setObjectName(QStringLiteral("documentsSection"));
    // The section itself takes the drops. Its child widgets do not ask for any, so a drag over a
    // row or the header still reaches it.
    setAcceptDrops(true);
    m_chooser = [](QWidget *owner) { return QFileDialog::getOpenFileUrls(owner, tr("Ajouter des documents")); };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setSpacing(7);
    m_toggle->setObjectName(QStringLiteral("documentsToggle"));
    m_toggle->setAutoRaise(true);
    connect(m_toggle, &QToolButton::clicked, this, [this] { setExpanded(!m_isExpanded); });
    header->addWidget(m_toggle);
    header->addWidget(new SymbolLabel(QStringLiteral("folder.fill"), KVXPalette::accentRed(), 16));
    m_title->setObjectName(QStringLiteral("documentsTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(systemFont(12, QFont::Bold));
    markTone(m_title, TextTone::secondary);
    header->addWidget(m_title);
    header->addStretch(1);
    m_count->setObjectName(QStringLiteral("documentsCount"));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setFont(monospacedFont(12, QFont::Bold));
    QColor badge = KVXPalette::accentCyan();
    badge.setAlphaF(0.1f);
    // The HexArgb form keeps the alpha of 0.1; the plain name() used for the text colour would
    // drop it and give a solid badge.
    m_count->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 4px 8px; }")
                               .arg(KVXPalette::accentCyan().name(), badge.name(QColor::HexArgb)));
    header->addWidget(m_count);
    m_add->setObjectName(QStringLiteral("documentsAdd"));
    m_add->setAutoRaise(true);
    m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_add->setIcon(QIcon::fromTheme(themeIconName(QStringLiteral("plus"))));
    m_add->setText(tr("Ajouter"));
    m_add->setFont(systemFont(12, QFont::DemiBold));
    connect(m_add, &QToolButton::clicked, this, &ArtistDocumentsSection::chooseDocumentsToImport);
    header->addWidget(m_add);
    column->addLayout(header);

    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 10, 0, 0);
    body->setSpacing(10);
    m_listLayout->setContentsMargins(8, 8, 8, 8);
    m_listLayout->setSpacing(7);
    body->addWidget(m_list);
    auto *zone = new QVBoxLayout(m_dropZone);
    zone->setContentsMargins(10, 22, 10, 22);
    zone->setSpacing(8);
    zone->addWidget(
        new SymbolLabel(QStringLiteral("doc.badge.plus"), KVXPalette::accentCyan(), 24), 0, Qt::AlignHCenter);
    auto *hint = new QLabel(tr("Glissez vos riders, patchs, plans ou médias ici"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setFont(systemFont(12));
    markTone(hint, TextTone::secondary);
    zone->addWidget(hint);
    m_dropZone->setObjectName(QStringLiteral("documentsDropZone"));
    body->addWidget(m_dropZone);
    m_error->setObjectName(QStringLiteral("documentsError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(systemFont(11));
    setTextColor(m_error, KVXPalette::accentRed());
    body->addWidget(m_error);
    column->addWidget(m_body);
    // Sets the first visibility: closed, no rows, no message. The title and the count stay blank
    // until refresh() runs.
    showState();
}

// Asking for the same target again returns early, which keeps the section open and its message in
// place when the panel refreshes. That path does not reread the store, so a caller that needs the
// current list calls refresh() as well.
void ArtistDocumentsSection::setTarget(const QUuid &artistID, const QString &department)
{
    if (artistID == m_artistID && department == m_department)
        return;
    m_artistID = artistID;
    m_department = department;
    m_isExpanded = false;
    m_isDropTargeted = false;
    m_errorMessage.reset();
    refresh();
}

QList<ArtistDocument> ArtistDocumentsSection::visibleDocuments() const
{
    // The scenovo:: prefix is needed because the method hides the free function of the same name.
    return m_store ? scenovo::visibleDocuments(*m_store, m_artistID, m_department) : QList<ArtistDocument>();
}

// The title and count are set each time, while rows are compared by document id and order. Going
// from ids A, B to C, A, B rebuilds all three rows; an unchanged list keeps its widgets.
void ArtistDocumentsSection::refresh()
{
    const QList<ArtistDocument> documents = visibleDocuments();
    setLabelText(m_title, documentsSectionTitle(m_department));
    setLabelText(m_count, QString::number(documents.size()));
    QList<QUuid> ids;
    for (const ArtistDocument &document : documents)
        ids.append(document.id);
    // Rows change only when the list does; a row whose delete button is
    // running goes later.
    if (ids != m_rowIDs) {
        for (QWidget *row : std::as_const(m_rows)) {
            // Hidden right away because deleteLater() waits for the event loop, and until then the
            // old rows would show beside the new ones.
            row->hide();
            row->deleteLater();
        }
        m_rows.clear();
        for (const ArtistDocument &document : documents) {
            QWidget *row = makeRow(document);
            m_listLayout->addWidget(row);
            m_rows.append(row);
        }
        m_rowIDs = ids;
        // Runs after the new rows have been added, so it also reaches the labels marked in
        // makeRow().
        applyTones(this);
    }
    showState();
}

QWidget *ArtistDocumentsSection::makeRow(const ArtistDocument &document)
{
    // The document is captured by value: the list that refresh() passes from is gone by the time a
    // row is clicked.
    auto *row = new DocumentRow([this, document] { openArtistDocument(document); });
    row->setObjectName(QStringLiteral("documentRow"));
    row->setProperty("originalName", document.originalName);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(9, 8, 9, 8);
    line->setSpacing(10);
    const KindLook look = kindLook(document.kind, secondaryTextColor(this));
    line->addWidget(new SymbolLabel(look.symbol, look.color, 22));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ElidedLabel(document.originalName);
    name->setObjectName(QStringLiteral("documentName"));
    // The name comes from a file, so characters such as "<" must be taken literally and not as
    // markup.
    name->setTextFormat(Qt::PlainText);
    name->setFont(systemFont(12, QFont::DemiBold));
    name->setToolTip(document.originalName.toHtmlEscaped());
    texts->addWidget(name);
    auto *kind = new QLabel(artistDocumentKindRawValue(document.kind) + QStringLiteral("  • STOCKÉ LOCALEMENT"));
    kind->setObjectName(QStringLiteral("documentKind"));
    kind->setFont(systemFont(11));
    markTone(kind, TextTone::secondary);
    texts->addWidget(kind);
    // The texts take all the spare width, so a narrow row shortens the name and leaves the buttons
    // their size.
    line->addLayout(texts, 1);
    line->addSpacing(8);
    QToolButton *open = makeIconButton(QStringLiteral("arrow.up.forward.app"), QStringLiteral("↗"), tr("Ouvrir"));
    open->setObjectName(QStringLiteral("documentOpen"));
    connect(open, &QToolButton::clicked, this, [this, document] { openArtistDocument(document); });
    line->addWidget(open);
    QToolButton *remove = makeIconButton(QStringLiteral("trash"), QStringLiteral("✕"), tr("Supprimer"));
    remove->setObjectName(QStringLiteral("documentDelete"));
    // Deleting ends in refresh(), which drops this very row while its button is still emitting.
    // The delayed deletion there keeps the button and this captured copy alive until the signal
    // returns.
    connect(remove, &QToolButton::clicked, this, [this, document] { deleteArtistDocument(document); });
    line->addWidget(remove);
    return row;
}

// Changes to the expanded flag, the rows or the message take effect on screen here, so each method
// that changes one of them calls this afterwards, directly or through refresh().
void ArtistDocumentsSection::showState()
{
    m_toggle->setArrowType(m_isExpanded ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(m_isExpanded);
    // Exactly one of the card and the drop zone is chosen, depending on whether there are rows.
    m_list->setVisible(!m_rows.isEmpty());
    m_dropZone->setVisible(m_rows.isEmpty());
    m_error->setVisible(m_errorMessage.has_value());
    setLabelText(m_error, m_errorMessage.value_or(QString()));
    m_list->update();
    m_dropZone->update();
}

void ArtistDocumentsSection::setExpanded(bool expanded)
{
    m_isExpanded = expanded;
    showState();
}

void ArtistDocumentsSection::chooseDocumentsToImport()
{
    if (!m_chooser)
        return;
    const QList<QUrl> files = m_chooser(this);
    // A cancelled dialog gives an empty list; returning without an import leaves the earlier
    // message alone.
    if (!files.isEmpty())
        importDocuments(files);
}

// Adds the files one by one to the current target. The old message is cleared first, so what
// remains afterwards belongs to this batch.
void ArtistDocumentsSection::importDocuments(const QList<QUrl> &files)
{
    m_errorMessage.reset();
    showState();
    if (!m_store)
        return;
    // Copied so that the whole batch goes to one artist and department, even if setTarget() runs
    // while the store is being changed.
    const QUuid artistID = m_artistID;
    const QString department = m_department;
    for (const QUrl &file : files) {
        const DocumentAddResult result = m_store->addArtistDocument(file, artistID, department);
        // A failure does not stop the batch, and a later one replaces the message. If the first
        // and third of three files fail, the second is still added and the third file's message is
        // shown.
        if (!result.ok())
            m_errorMessage = addDocumentFailureMessage(file, result.message());
    }
    // Needed even if no file was added, because it also brings the new message onto the screen.
    refresh();
}

void ArtistDocumentsSection::openArtistDocument(const ArtistDocument &document)
{
    if (!m_store)
        return;
    // The free function returns a value only on failure. Opening changes no rows, so showing the
    // message needs showState() and not a full refresh.
    if (const auto failure = scenovo::openArtistDocument(*m_store, document, m_artistID, m_opener)) {
        m_errorMessage = failure;
        showState();
    }
}

// Safe to call from a row's own button only because refresh() postpones the row's deletion.
void ArtistDocumentsSection::deleteArtistDocument(const ArtistDocument &document)
{
    if (m_store)
        m_store->removeArtistDocument(document, m_artistID);
    refresh();
}

void ArtistDocumentsSection::setDropTargeted(bool targeted)
{
    // The frames read this flag while painting, so it has to change before the repaints are
    // requested. Both are updated, whichever is showing.
    m_isDropTargeted = targeted;
    m_list->update();
    m_dropZone->update();
}

void ArtistDocumentsSection::dragEnterEvent(QDragEnterEvent *event)
{
    // Leaving the event unaccepted makes Qt refuse the drag here, so text or other data without
    // URLs never lights the frame.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDropTargeted(true);
}

void ArtistDocumentsSection::dragLeaveEvent(QDragLeaveEvent *)
{
    setDropTargeted(false);
}

void ArtistDocumentsSection::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the highlight has to be cleared here, also when
    // the drop brings no files.
    setDropTargeted(false);
    const QList<QUrl> files = event->mimeData()->urls();
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    importDocuments(files);
}

} // namespace scenovo
