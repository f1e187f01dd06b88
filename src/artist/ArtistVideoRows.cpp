/*
 * Supplies the building blocks of the video sheet: plain title and card makers, yes/no rows,
 * editors for a video output request and a list of free-text rows. The row widgets share one
 * pattern: refresh keeps a copy of the artist and fills the controls from the store, and the
 * handlers write through the store for that kept artist. Titles that open a block hold no open
 * state themselves; they toggle a key in the shared ExpandedSections and redraw when it reports
 * that key. Each widget needs a refresh before its handlers have an artist to write for.
 */
#include "artist/ArtistVideoRows.h"

#include "artist/ArtistBindings.h"
#include "artist/ArtistWidgets.h"
#include "artist/ExpandedSections.h"
#include "store/FestivalStore.h"
#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace scenovo {

namespace {

// Used both as menu entries and as the value shown on the button, so the two always read the same.
const QString kYes = QStringLiteral("✅ Oui");
const QString kNo = QStringLiteral("❌ Non");

// Keeps the three states apart: no value gives "Non renseigné", true gives kYes and false gives
// kNo.
QString optionalFlagText(const std::optional<bool> &value)
{
    if (!value)
        return QObject::tr("Non renseigné");
    return *value ? kYes : kNo;
}

} // namespace

QLabel *makeGroupTitle(const QString &title)
{
    auto *label = new QLabel(title);
    // Plain text, so a title holding characters such as < or & is shown literally and not read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = systemFont(11, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(font);
    label->setContentsMargins(0, 4, 0, 0);
    markTone(label, TextTone::tertiary);
    return label;
}

// Places the caller's menu in a new card, whose layout then owns it with the other widgets. The
// font is set here, so one chosen by the caller beforehand is replaced. The card has no parent
// yet; the caller must add it to a layout.
ArtistCard *makePickerRow(const QString &symbol, const QString &caption, OptionMenuButton *menu)
{
    auto *card = new ArtistCard(Qt::Horizontal, 10, QMargins(10, 10, 10, 10));
    card->box()->addWidget(new SymbolLabel(symbol, KVXPalette::accentCyan(), 20));
    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    auto *label = new QLabel(caption);
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(12));
    markTone(label, TextTone::secondary);
    column->addWidget(label);
    menu->setFont(systemFont(13, QFont::Medium));
    column->addWidget(menu, 0, Qt::AlignLeft);
    card->box()->addLayout(column, 1);
    return card;
}

ExpandingTitle::ExpandingTitle(ExpandedSections *expanded, const QString &key, const QString &title, QWidget *parent)
    : QToolButton(parent)
    , m_expanded(expanded)
    , m_key(key)
{
    setAutoRaise(true);
    // Set before showState runs, since that method takes the title from the button's current text.
    setText(title);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    // The click only toggles the key. The chevron follows from the changed signal below, so it
    // also turns when other code opens or closes the same key.
    connect(this, &QToolButton::clicked, this, [this] { m_expanded->toggle(m_key); });
    connect(m_expanded, &ExpandedSections::changed, this, [this](const QString &key) {
        if (key == m_key)
            showState();
    });
    showState();
}

bool ExpandingTitle::isExpanded() const
{
    return m_expanded->contains(m_key);
}

// Rebuilds the text from what stands before the first double space, so the old chevron is dropped
// and not piled up: "IMAG  ▸" gives the base "IMAG", then "IMAG  ▾" once open. A title must
// therefore contain no double space itself, or its end would be cut off.
void ExpandingTitle::showState()
{
    const QString base = text().section(QStringLiteral("  "), 0, 0);
    setText(base + (isExpanded() ? QStringLiteral("  ▾") : QStringLiteral("  ▸")));
}

// Each constructor sets exactly one of m_flag and m_optionalFlag, and refresh picks its branch by
// that. The entries dereference the matching one without a check.
FlagRow::FlagRow(FestivalStore *store, ExpandedSections *expanded, const QString &symbol, const QString &title,
    ArtistBoolField field, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_flag(field)
{
    // Comes after the field is set, because build reads m_optionalFlag to choose the card's
    // spacing, and before the entries, because it creates m_menu.
    build(expanded, symbol, title);
    m_menu->addOption(kYes, [this] { writeFlag(*m_store, m_sheetArtist, *m_flag, true); });
    m_menu->addOption(kNo, [this] { writeFlag(*m_store, m_sheetArtist, *m_flag, false); });
}

FlagRow::FlagRow(FestivalStore *store, ExpandedSections *expanded, const QString &symbol, const QString &title,
    ArtistOptionalBoolField field, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_optionalFlag(field)
{
    build(expanded, symbol, title);
    m_menu->addOption(kYes, [this] { writeOptionalFlag(*m_store, m_sheetArtist, *m_optionalFlag, true); });
    m_menu->addOption(kNo, [this] { writeOptionalFlag(*m_store, m_sheetArtist, *m_optionalFlag, false); });
    m_menu->entries()->addSeparator();
    // Storing no value is different from storing false: this entry returns the field to
    // unanswered, while kNo records an answer.
    m_menu->addOption(
        tr("Non renseigné"), [this] { writeOptionalFlag(*m_store, m_sheetArtist, *m_optionalFlag, std::nullopt); });
}

void FlagRow::build(ExpandedSections *expanded, const QString &symbol, const QString &title)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const bool optional = m_optionalFlag.has_value();
    auto *card
        = new ArtistCard(Qt::Horizontal, optional ? 9 : 10, optional ? QMargins(10, 7, 10, 7) : QMargins(10, 8, 10, 8));
    outer->addWidget(card);
    m_symbol = new SymbolLabel(symbol, secondaryTextColor(this), 20);
    card->box()->addWidget(m_symbol);
    // The title serves as the expansion key too. The block this row opens must listen to the very
    // same string, so changing a title here means changing the key on the block's side.
    m_title = new ExpandingTitle(expanded, title, title);
    card->box()->addWidget(m_title);
    card->box()->addStretch(1);
    m_menu = new OptionMenuButton;
    m_menu->setFont(systemFont(13, QFont::Medium));
    card->box()->addWidget(m_menu);
}

// Shows the stored answer and colours the symbol. Only a yes turns it green: for an optional
// field, both false and no value leave on false and give the secondary colour, and the menu text
// alone tells them apart.
void FlagRow::refresh(const Artist &sheetArtist)
{
    m_sheetArtist = sheetArtist;
    bool on = false;
    if (m_flag) {
        on = readFlag(*m_store, sheetArtist, *m_flag);
        m_menu->setValueText(on ? kYes : kNo, QString());
    } else {
        const std::optional<bool> value = readOptionalFlag(*m_store, sheetArtist, *m_optionalFlag);
        on = value.value_or(false);
        m_menu->setValueText(optionalFlagText(value), QString());
    }
    m_symbol->setTint(on ? KVXPalette::accentGreen() : secondaryTextColor(this));
}

SpecEditor::SpecEditor(FestivalStore *store, ArtistSpecField field, const QStringList &resolutions,
    const QStringList &frameRates, const QStringList &inputs, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_field(field)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(30, 0, 0, 0);
    column->setSpacing(8);
    // Ties each row to the request member it edits, through a pointer to member, so one loop can
    // build all the menus.
    struct RowSpec
    {
        QString symbol;
        QString caption;
        QStringList options;
        QString VideoOutputSpec::*member;
    };
    // The order is a contract: refresh and the header's accessors reach the menus by position, 0
    // for resolution up to 3 for the backup input. Moving or inserting a row means changing both.
    // The main and backup rows offer the same inputs.
    const QList<RowSpec> rows = {
        {QStringLiteral("display"), tr("Résolution"), resolutions, &VideoOutputSpec::resolution},
        {QStringLiteral("waveform.path.ecg"), tr("Fréquence"), frameRates, &VideoOutputSpec::frameRate},
        {QStringLiteral("cable.connector"), tr("INPUT MAIN"), inputs, &VideoOutputSpec::primaryInput},
        {QStringLiteral("arrow.triangle.2.circlepath"), tr("INPUT BACKUP"), inputs, &VideoOutputSpec::backupInput},
    };
    for (const RowSpec &row : rows) {
        auto *menu = new OptionMenuButton;
        for (const QString &option : row.options) {
            // The member pointer and the option are copied into the handler, since rows exists
            // only while the constructor runs.
            menu->addOption(option, [this, member = row.member, option] {
                // The request as stored now, so choices made one after the other add up.
                VideoOutputSpec spec = readSpec(*m_store, m_sheetArtist, m_field);
                spec.*member = option;
                writeSpec(*m_store, m_sheetArtist, m_field, spec);
            });
        }
        column->addWidget(makePickerRow(row.symbol, row.caption, menu));
        m_menus.append(menu);
    }
}

// Fills the menus by position from a single read of the request, so all of them show the same
// state of it.
void SpecEditor::refresh(const Artist &sheetArtist)
{
    m_sheetArtist = sheetArtist;
    const VideoOutputSpec spec = readSpec(*m_store, sheetArtist, m_field);
    const QString placeholder = tr("Non renseigné");
    m_menus.at(0)->setValueText(spec.resolution, placeholder);
    m_menus.at(1)->setValueText(spec.frameRate, placeholder);
    m_menus.at(2)->setValueText(spec.primaryInput, placeholder);
    m_menus.at(3)->setValueText(spec.backupInput, placeholder);
}

SpecNotesEditor::SpecNotesEditor(FestivalStore *store, ArtistSpecField field, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_field(field)
    , m_editor(new NotesEditor(90))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(30, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(tr("NOTES"));
    caption->setFont(systemFont(11));
    markTone(caption, TextTone::secondary);
    column->addWidget(caption);
    m_editor->setFont(systemFont(12));
    column->addWidget(m_editor);
    // Reads the stored request, replaces only its notes and writes it back whole. Starting from an
    // empty request instead would erase the resolution, frame rate and inputs held with it.
    connect(m_editor, &NotesEditor::edited, this, [this](const QString &text) {
        VideoOutputSpec spec = readSpec(*m_store, m_sheetArtist, m_field);
        spec.notes = text;
        writeSpec(*m_store, m_sheetArtist, m_field, spec);
    });
}

void SpecNotesEditor::refresh(const Artist &sheetArtist)
{
    m_sheetArtist = sheetArtist;
    m_editor->setTextInPlace(readSpec(*m_store, sheetArtist, m_field).notes);
}

// Starts with no rows; the first refresh creates them from the artist's list.
CustomItemList::CustomItemList(
    FestivalStore *store, ArtistStringListField field, const QString &symbol, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_field(field)
    , m_symbol(symbol)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
}

// Builds one row and binds it to its position for life. This holds because rows are added and
// dropped only at the end, so a row's index never shifts. The handlers pass m_items as it was at
// the last refresh, which is the list the user was looking at.
CustomItemList::Row CustomItemList::makeRow(qsizetype index)
{
    auto *card = new ArtistCard(Qt::Horizontal, 10, QMargins(10, 10, 10, 10));
    card->box()->addWidget(new SymbolLabel(m_symbol, KVXPalette::accentCyan(), 20));
    auto *field = new QLineEdit;
    field->setFrame(false);
    field->setPlaceholderText(tr("Élément"));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    card->box()->addWidget(field, 1);
    auto *remove = new QToolButton;
    remove->setAutoRaise(true);
    remove->setIcon(QIcon::fromTheme(themeIconName(QStringLiteral("minus.circle.fill"))));
    remove->setText(QStringLiteral("−"));
    remove->setToolTip(tr("Supprimer"));
    card->box()->addWidget(remove);
    // textEdited fires for typing but not for text set by code, so filling the field during a
    // refresh doesn't write back to the store.
    connect(field, &QLineEdit::textEdited, this, [this, index](const QString &text) {
        setCustomItemText(*m_store, m_sheetArtist, m_field, index, m_items, text);
    });
    connect(remove, &QToolButton::clicked, this,
        [this, index] { removeCustomItem(*m_store, m_sheetArtist, m_field, index, m_items); });
    m_column->addWidget(card);
    return {card, field, remove};
}

// Matches the number of rows to the list, then rewrites every text. If the list goes from a, b, c
// to b, c, the third card is dropped and the first two now read b and c, although it was a that
// left. An absent list counts as empty.
void CustomItemList::refresh(const Artist &sheetArtist)
{
    m_sheetArtist = sheetArtist;
    // Updated before the rows, since their count and their texts are both taken from it.
    m_items = (sheetArtist.*artistMember(m_field)).value_or(QStringList());
    while (m_rows.size() < m_items.size())
        m_rows.append(makeRow(m_rows.size()));
    // The row going may hold the button whose click is running.
    while (m_rows.size() > m_items.size()) {
        QWidget *card = m_rows.takeLast().card;
        // Deletion waits for the event loop, so the card is hidden at once to leave the layout
        // without delay.
        card->hide();
        card->deleteLater();
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        setTextInPlace(m_rows.at(i).field, customItemText(*m_store, sheetArtist, m_field, i, m_items));
    // With no entries the whole widget is hidden, so it takes no space or gap in the surrounding
    // column.
    setVisible(!m_rows.isEmpty());
}

// Any index outside the rows gives null: with two rows, -1 and 2 both do. A returned field lasts
// only until a refresh drops its row.
QLineEdit *CustomItemList::rowField(qsizetype index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).field : nullptr;
}

QToolButton *CustomItemList::rowRemoveButton(qsizetype index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).remove : nullptr;
}

} // namespace scenovo
