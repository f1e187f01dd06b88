/*
 * Builds a fixed-size welcome dialog that lists the store's active festivals, or an empty state
 * when there are none, above a row of action buttons. The constructor lays out both pages of a
 * stack once; after that only the rows change, rebuilt from the store at the start and on each
 * projectsChanged signal. A click on a row or button first acts on the store or the window opener,
 * if that action needs one, then closes the dialog through one shared exit. The store is held
 * weakly, so without it the list is empty and the actions still close the dialog.
 */
#include "festivals/ProjectChooserView.h"

#include "store/FestivalStore.h"
#include "ui/KVXPalette.h"
#include "ui/SceneIds.h"
#include "ui/TextStyles.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace scenovo {

namespace {

constexpr int kActionSpacing = 8;

QLabel *makeLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    // A style sheet, since the row buttons' own sheet overrides palettes below them.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    // Mouse events pass through to the widget below, so a press on a festival's name or icon
    // counts as a press on its row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFrame *makeDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    // A plain QFrame line is drawn in the WindowText colour, so that is the role to change.
    palette.setColor(QPalette::WindowText, KVXPalette::separatorLine(parent));
    line->setPalette(palette);
    return line;
}

QPushButton *makeActionButton(const QString &symbol, const QString &text, const QColor &tint, QWidget *parent)
{
    auto *button = new QPushButton(symbol + QStringLiteral("  ") + text, parent);
    button->setCursor(Qt::PointingHandCursor);
    // Push buttons in a dialog are auto-default unless told otherwise, and Return could then
    // trigger one the user never chose.
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                         " border-radius: 6px; padding: 6px 12px; font-weight: 600; }"
                                         "QPushButton:pressed { background: %2; }")
                              .arg(tint.name(), tint.darker(120).name()));
    return button;
}

// One festival of the list: a card showing its name and location.
QPushButton *makeFestivalRow(const QString &name, const QString &location, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("festivalRow"));
    row->setCursor(Qt::PointingHandCursor);
    row->setAutoDefault(false);
    row->setFlat(true);
    QColor border = KVXPalette::separatorLine(parent);
    // The border keeps 40% of the separator's own opacity: an opaque separator gives alpha 102 of
    // 255. HexArgb below is needed to carry that alpha into the style sheet, since a plain name()
    // drops it.
    border.setAlphaF(border.alphaF() * 0.4f);
    // The object name in the selector limits the card's border and background to the row itself; a
    // sheet without a selector would also reach the labels inside it.
    row->setStyleSheet(QStringLiteral("QPushButton#festivalRow { background: %1; border: 1px solid %2;"
                                      " border-radius: 10px; text-align: left; }")
                           .arg(KVXPalette::cardBackground(parent).name(), border.name(QColor::HexArgb)));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    QLabel *icon = makeLabel(QStringLiteral("♫"), systemFont(18, QFont::Bold), KVXPalette::accentBlue(), row);
    icon->setFixedWidth(22);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *nameLabel = makeLabel(name, systemFont(14, QFont::DemiBold), primaryTextColor(parent), row);
    nameLabel->setObjectName(QStringLiteral("festivalName"));
    // Festival names are free text. With QLabel's automatic format, a name that looks like markup
    // would be rendered as rich text instead of shown as typed.
    nameLabel->setTextFormat(Qt::PlainText);
    texts->addWidget(nameLabel);
    QLabel *locationLabel = makeLabel(location, systemFont(12), secondaryTextColor(parent), row);
    locationLabel->setObjectName(QStringLiteral("festivalLocation"));
    locationLabel->setTextFormat(Qt::PlainText);
    texts->addWidget(locationLabel);
    layout->addLayout(texts);
    layout->addStretch(1);
    layout->addWidget(makeLabel(QStringLiteral("›"), systemFont(14, QFont::Bold), tertiaryTextColor(parent), row));
    // QPushButton computes its size hint from its own text and icon, both absent here, and ignores
    // the layout inside it. Without this minimum the rows could be squeezed until the two lines of
    // text are cut.
    row->setMinimumHeight(layout->sizeHint().height());
    return row;
}

} // namespace

ProjectChooserView::ProjectChooserView(FestivalStore *store, OpenWindow openWindow, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_openWindow(std::move(openWindow))
{
    setObjectName(QStringLiteral("projectChooser"));
    // A sheet is a window of its own: it takes the appearance of the window it covers.
    if (parent)
        setPalette(parent->window()->palette());
    setWindowTitle(QStringLiteral("Scenovo"));
    // Blocks input to the parent window while the dialog is open, not to the whole application.
    setWindowModality(Qt::WindowModal);
    setFixedSize(440, 460);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header.
    auto *header = new QVBoxLayout;
    header->setContentsMargins(30, 30, 30, 20);
    header->setSpacing(12);
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(120, 120);
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap logoImage(QStringLiteral(":/KVXLogo.png"));
    // If the resource cannot be loaded the label stays blank but keeps its 120 x 120 space, so the
    // header does not shift.
    if (!logoImage.isNull())
        logo->setPixmap(logoImage.scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    header->addWidget(logo, 0, Qt::AlignHCenter);
    QLabel *welcome = makeLabel(tr("Bienvenue sur Scenovo"), systemFont(18, QFont::Bold), primaryTextColor(this), this);
    welcome->setAlignment(Qt::AlignCenter);
    header->addWidget(welcome);
    QLabel *intro = makeLabel(tr("Créez un nouveau festival ou reprenez un projet existant."), systemFont(12),
        secondaryTextColor(this), this);
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    header->addWidget(intro);
    layout->addLayout(header);
    layout->addWidget(makeDivider(this));

    // The list, or the empty state.
    m_listStack = new QStackedWidget(this);
    m_scroll = new QScrollArea(m_listStack);
    // Lets the rows' holder follow the viewport's width, so the cards fill it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *rowsHolder = new QWidget(m_scroll);
    m_rowsLayout = new QVBoxLayout(rowsHolder);
    m_rowsLayout->setContentsMargins(16, 16, 16, 16);
    m_rowsLayout->setSpacing(8);
    // This stretch must stay the last item: it pushes a short list to the top, and rebuildList()
    // inserts its rows just before it.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(rowsHolder);
    m_listStack->addWidget(m_scroll);

    m_emptyState = new QWidget(m_listStack);
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    auto *empty = new QVBoxLayout(m_emptyState);
    empty->setSpacing(6);
    empty->addStretch(1);
    QLabel *emptyIcon = makeLabel(QStringLiteral("♫"), systemFont(26), tertiaryTextColor(this), m_emptyState);
    emptyIcon->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyIcon);
    QLabel *emptyText
        = makeLabel(tr("Aucun festival pour le moment"), systemFont(13), secondaryTextColor(this), m_emptyState);
    emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyText);
    empty->addStretch(1);
    m_listStack->addWidget(m_emptyState);
    // The stack takes all the height the header and actions leave; a longer list scrolls inside
    // it.
    layout->addWidget(m_listStack, 1);
    layout->addWidget(makeDivider(this));

    // Actions.
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(16, 16, 16, 16);
    // A nested layout takes its parent's spacing, which is 0 here.
    actions->setSpacing(kActionSpacing);
    m_closeButton = makeActionButton(QStringLiteral("✕"), tr("Fermer"), KVXPalette::accentRed(), this);
    m_loadButton = makeActionButton(QStringLiteral("▤"), tr("Charger un festival"), QColor(0x8E, 0x8E, 0x93), this);
    m_createButton = makeActionButton(QStringLiteral("+"), tr("Créer un festival"), KVXPalette::accentBlue(), this);
    actions->addWidget(m_closeButton);
    actions->addWidget(m_loadButton);
    actions->addStretch(1);
    actions->addWidget(m_createButton);
    layout->addLayout(actions);

    connect(m_closeButton, &QPushButton::clicked, this, &ProjectChooserView::closeSheet);
    connect(m_loadButton, &QPushButton::clicked, this, &ProjectChooserView::loadFestival);
    connect(m_createButton, &QPushButton::clicked, this, &ProjectChooserView::createFestival);
    if (m_store)
        connect(m_store, &FestivalStore::projectsChanged, this, &ProjectChooserView::rebuildList);
    // The signal reports only later changes, so the first fill is done by hand. It has to come
    // after both pages are in the stack, because it picks the one to show.
    rebuildList();
}

QString ProjectChooserView::displayedName(const QString &name)
{
    // Only an empty name is replaced; one made of spaces is shown as it is.
    return name.isEmpty() ? tr("Festival sans nom") : name;
}

QString ProjectChooserView::displayedLocation(const QString &location)
{
    return location.isEmpty() ? tr("Lieu non renseigné") : location;
}

bool ProjectChooserView::isShowingEmptyState() const
{
    return m_listStack->currentWidget() == m_emptyState;
}

// The store is told before the dialog closes, so whatever reacts to finished() runs after the
// selection call. With the store gone, the dialog just closes.
void ProjectChooserView::selectFestivalAndDismiss(const QUuid &projectID)
{
    if (m_store)
        m_store->selectProject(projectID);
    dismiss();
}

void ProjectChooserView::closeSheet()
{
    dismiss();
}

void ProjectChooserView::loadFestival()
{
    // Calling an empty std::function throws, so a chooser built without an opener skips this step
    // and only closes.
    if (m_openWindow)
        m_openWindow(QString::fromLatin1(kFestivalsScene));
    dismiss();
}

void ProjectChooserView::createFestival()
{
    if (m_store)
        m_store->createProject();
    dismiss();
}

void ProjectChooserView::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handler would reject the dialog on Escape. Accepting the event also stops the
    // key from travelling on to the parent; other keys keep their usual handling.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProjectChooserView::closeEvent(QCloseEvent *event)
{
    // Closing the sheet's window is no choice; its actions close it.
    event->ignore();
}

// The one way out for all four actions. The result is Accepted even for the close button, so the
// result code does not tell which action was taken.
void ProjectChooserView::dismiss()
{
    done(QDialog::Accepted);
}

void ProjectChooserView::rebuildList()
{
    // Later: the store may change from inside a row's own click.
    for (QAbstractButton *row : std::as_const(m_rows)) {
        // Deletion waits for the event loop, so the old row is hidden and taken out of the layout
        // now; otherwise it would stay visible beside the new ones.
        row->hide();
        m_rowsLayout->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
    const QList<FestivalProject> projects = m_store ? m_store->activeProjects() : QList<FestivalProject>();
    for (const FestivalProject &project : projects) {
        QPushButton *row = makeFestivalRow(
            displayedName(project.profile.name), displayedLocation(project.profile.location), m_scroll->widget());
        // Captured by value, because the project belongs to a local list that is gone by the time
        // the row is clicked.
        const QUuid id = project.id;
        connect(row, &QPushButton::clicked, this, [this, id] { selectFestivalAndDismiss(id); });
        // Keeps the store's order above the stretch: with only the stretch present count() is 1
        // and the first row goes to index 0, then count() is 2 and the next goes to index 1.
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        m_rows.append(row);
    }
    m_listStack->setCurrentWidget(m_rows.isEmpty() ? m_emptyState : m_scroll);
}

} // namespace scenovo
