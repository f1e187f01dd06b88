/*
 * Supplies the small widgets the artist sheet is assembled from: icon labels, card backgrounds,
 * option menus and text editors. A symbol name goes through themeIconName to a desktop theme icon,
 * which SymbolLabel repaints in a single tint. Toned text is tagged once by markTone with a
 * dynamic property, and applyTones later finds the tagged widgets under a root and colours them
 * again. The editors keep two directions apart: typing emits edited, while a value set by the
 * program does not.
 */
#include "artist/ArtistWidgets.h"

#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QTextBlock>

namespace scenovo {

QString themeIconName(const QString &symbol)
{
    // Built on the first call and shared by later ones. Several symbols may lead to one icon, so
    // the mapping cannot be reversed.
    static const QHash<QString, QString> names = {
        {QStringLiteral("music.mic"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("rectangle.3.group"), QStringLiteral("view-grid")},
        {QStringLiteral("calendar"), QStringLiteral("x-office-calendar")},
        {QStringLiteral("video.fill"), QStringLiteral("camera-video")},
        {QStringLiteral("person.crop.circle"), QStringLiteral("avatar-default")},
        {QStringLiteral("phone"), QStringLiteral("call-start")},
        {QStringLiteral("envelope"), QStringLiteral("mail-message")},
        {QStringLiteral("note.text"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("plus.circle.fill"), QStringLiteral("list-add")},
        {QStringLiteral("plus"), QStringLiteral("list-add")},
        {QStringLiteral("minus.circle.fill"), QStringLiteral("list-remove")},
        {QStringLiteral("rectangle.grid.3x2"), QStringLiteral("view-app-grid")},
        {QStringLiteral("rectangle.grid.3x2.fill"), QStringLiteral("view-app-grid")},
        {QStringLiteral("plus.bubble"), QStringLiteral("mail-message-new")},
        {QStringLiteral("cable.connector"), QStringLiteral("network-wired")},
        {QStringLiteral("server.rack"), QStringLiteral("network-server")},
        {QStringLiteral("rectangle.on.rectangle"), QStringLiteral("video-display")},
        {QStringLiteral("display"), QStringLiteral("video-display")},
        {QStringLiteral("waveform.path.ecg"), QStringLiteral("media-playback-start")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("view-refresh")},
        {QStringLiteral("point.3.connected.trianglepath.dotted"), QStringLiteral("network-workgroup")},
        {QStringLiteral("arrow.left.arrow.right"), QStringLiteral("network-transmit-receive")},
        {QStringLiteral("arrow.triangle.branch"), QStringLiteral("network-workgroup")},
        {QStringLiteral("folder.fill"), QStringLiteral("folder")},
        {QStringLiteral("doc.text"), QStringLiteral("text-x-generic")},
        {QStringLiteral("doc"), QStringLiteral("text-x-generic")},
        {QStringLiteral("photo"), QStringLiteral("image-x-generic")},
        {QStringLiteral("film"), QStringLiteral("video-x-generic")},
        {QStringLiteral("tablecells"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("doc.badge.plus"), QStringLiteral("document-new")},
        {QStringLiteral("arrow.up.forward.app"), QStringLiteral("document-open")},
        {QStringLiteral("trash"), QStringLiteral("edit-delete")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning")},
    };
    // A symbol outside the table comes back unchanged and is then tried as a theme icon name:
    // "phone" gives "call-start", but "network" stays "network".
    return names.value(symbol, symbol);
}

void markTone(QWidget *widget, TextTone tone)
{
    // The marks are 1 and 2 because an unset property reads as 0 through toInt, which lets
    // applyTones pass over unmarked widgets.
    widget->setProperty("artistTone", tone == TextTone::secondary ? 1 : 2);
    setTextColor(widget, tone == TextTone::secondary ? secondaryTextColor(widget) : tertiaryTextColor(widget));
}

void applyTones(QWidget *root)
{
    const QColor secondary = secondaryTextColor(root);
    const QColor tertiary = tertiaryTextColor(root);
    // The search covers descendants at every depth but not root itself, so a mark set on root has
    // no effect here.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        const int tone = widget->property("artistTone").toInt();
        if (tone == 1)
            setTextColor(widget, secondary);
        else if (tone == 2)
            setTextColor(widget, tertiary);
    }
}

// Giving the layout this as its parent installs it on the card, so widgets added through box()
// become children of the card.
ArtistCard::ArtistCard(Qt::Orientation orientation, qreal radius, const QMargins &padding, QWidget *parent)
    : QFrame(parent)
    , m_box(new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this))
    , m_radius(radius)
{
    m_box->setContentsMargins(padding);
    m_box->setSpacing(10);
}

void ArtistCard::paintEvent(QPaintEvent *)
{
    // The base paintEvent is not called, so no QFrame border is drawn. The background colour is
    // asked for on each paint, so a new palette shows at the next repaint.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, KVXPalette::cardBackground(this));
}

SymbolLabel::SymbolLabel(const QString &symbol, const QColor &tint, int frameWidth, QWidget *parent)
    : QLabel(parent)
    , m_symbol(symbol)
    , m_tint(tint)
{
    // The width must be fixed before redraw runs, because the icon size is taken from width().
    setFixedWidth(frameWidth);
    setAlignment(Qt::AlignCenter);
    redraw();
}

void SymbolLabel::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    redraw();
}

void SymbolLabel::redraw()
{
    const QIcon icon = QIcon::fromTheme(themeIconName(m_symbol));
    // The icon is square and never wider than its frame: a frame of 20 gives 16, a frame of 12
    // gives 12.
    const int side = qMin(width(), 16);
    QPixmap pixmap = icon.pixmap(side, side);
    // A theme without this icon gives a null pixmap, which cannot be painted on. Clearing removes
    // any earlier icon, while the fixed width keeps the neighbouring text aligned.
    if (pixmap.isNull()) {
        clear();
        return;
    }
    // Theme icons come in their own colours; the sheet draws them in one.
    QPainter painter(&pixmap);
    // SourceIn keeps the alpha of the pixels already there and replaces their colour, so the fill
    // takes the icon's shape instead of covering the whole square.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), m_tint);
    // The painter must let go of the pixmap before the label takes a copy of it.
    painter.end();
    setPixmap(pixmap);
}

OptionMenuButton::OptionMenuButton(QWidget *parent)
    : QToolButton(parent)
    , m_menu(new QMenu(this))
{
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"
                                 " QToolButton { padding: 0px; border: none; text-align: left; }"));
}

void OptionMenuButton::setValueText(const QString &value, const QString &placeholder)
{
    // valueText() reads the button's label, so for an empty value it returns the placeholder.
    const QString shown = value.isEmpty() ? placeholder : value;
    if (text() != shown)
        setText(shown);
}

QAction *OptionMenuButton::addOption(const QString &title, std::function<void()> action)
{
    return addOption(m_menu, title, std::move(action));
}

QAction *OptionMenuButton::addOption(QMenu *menu, const QString &title, std::function<void()> action)
{
    // An '&' in a stage name is text, not a shortcut marker.
    QString shown = title;
    // "R&B" is stored in the menu as "R&&B" and displayed as "R&B".
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction *entry = menu->addAction(shown);
    // The data keeps the title without doubled ampersands, so code that identifies an entry should
    // read data() and not text().
    entry->setData(title);
    // The callable must not be empty, since calling an empty std::function throws. With this as
    // context, the connection ends when the button is destroyed.
    connect(entry, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return entry;
}

void OptionMenuButton::setEntriesBuilder(std::function<void(OptionMenuButton *)> builder)
{
    // Set one builder per button: every call adds a connection, and a later builder would clear
    // the entries of an earlier one.
    connect(m_menu, &QMenu::aboutToShow, this, [this, builder = std::move(builder)] {
        // Clearing deletes the actions the menu owns, so a QAction pointer from an earlier opening
        // must not be kept.
        m_menu->clear();
        builder(this);
    });
}

NotesEditor::NotesEditor(int minimumHeight, QWidget *parent)
    : QPlainTextEdit(parent)
{
    setMinimumHeight(minimumHeight);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    // textChanged also fires for changes made by code, hence the flag that separates a refill from
    // typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refilling)
            Q_EMIT edited(toPlainText());
    });
}

void NotesEditor::setTextInPlace(const QString &text)
{
    // When the store sends back what the user just typed, nothing is touched, which preserves the
    // cursor and the undo history that setPlainText would reset.
    if (toPlainText() == text)
        return;
    // Read before the text is replaced, because setPlainText moves the cursor to the start.
    const int cursor = textCursor().position();
    m_refilling = true;
    {
        const QSignalBlocker blocker(this);
        setPlainText(text);
        if (hasFocus()) {
            QTextCursor moved = textCursor();
            // A shorter text may end before the old position: cursor 12 in a new text of 5
            // characters becomes 5.
            moved.setPosition(qMin(cursor, int(text.size())));
            setTextCursor(moved);
        }
    }
    m_refilling = false;
}

InfoCard::InfoCard(const QString &symbol, const QString &caption, QWidget *parent)
    : ArtistCard(Qt::Horizontal, 10, QMargins(10, 10, 10, 10), parent)
    , m_caption(new QLabel(caption))
    , m_field(new QLineEdit)
{
    box()->addWidget(new SymbolLabel(symbol, KVXPalette::accentCyan(), 20));
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(systemFont(11));
    markTone(m_caption, TextTone::secondary);
    column->addWidget(m_caption);
    m_field->setFrame(false);
    m_field->setPlaceholderText(tr("Non renseigné"));
    m_field->setFont(systemFont(13, QFont::Medium));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    column->addWidget(m_field);
    box()->addLayout(column, 1);
    // textEdited is emitted for user input but not for setText, so this card needs no refilling
    // flag as NotesEditor does.
    connect(m_field, &QLineEdit::textEdited, this, &InfoCard::edited);
}

void InfoCard::setText(const QString &text)
{
    setTextInPlace(m_field, text);
}

void InfoCard::setCaption(const QString &caption)
{
    setLabelText(m_caption, caption);
}

} // namespace scenovo
