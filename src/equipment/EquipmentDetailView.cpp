/*
 * Builds the form that edits the store's selected equipment and keeps it in step with the store.
 * Typing in a field or picking an entry goes out through updateSelectedEquipmentField, and the
 * store's two change signals come back into refresh, which writes the item into the widgets. That
 * circle stays open because the handlers either listen to signals that only the user can cause or,
 * for the notes, are silenced while refresh runs. The constructor makes all the widgets first and
 * fills them last, since refresh uses them without null checks.
 */
#include "equipment/EquipmentDetailView.h"

#include "equipment/EquipmentLook.h"
#include "equipment/EquipmentStore.h"
#include "ui/InPlaceText.h"
#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"
#include "ui/ViewParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace scenovo {

namespace {

// Text rows and picker rows share this width, so their inputs line up from one section to the
// next.
constexpr int kLabelWidth = 150;

// A form row that starts with its caption in a column of fixed width.
QHBoxLayout *captionedRow(const QString &caption, QWidget *owner)
{
    // Made without a parent: the caller appends its input and must then add the row to a section
    // layout, which takes ownership.
    auto *row = new QHBoxLayout;
    QLabel *label = plainLabel(caption, systemFont(13), owner);
    label->setFixedWidth(kLabelWidth);
    setTextColor(label, secondaryTextColor(owner));
    row->addWidget(label);
    return row;
}

// Appends a titled block to the column and returns its layout for the caller to fill. The column
// must already sit on a widget, because the title takes that widget as its owner.
QVBoxLayout *addSection(QVBoxLayout *column, const QString &symbol, const QString &title, int spacing)
{
    auto *section = new QVBoxLayout;
    section->setSpacing(spacing);
    section->addWidget(sectionTitle(symbol, title, column->parentWidget()));
    // Nested before it is returned, because addFieldRow asks the section for parentWidget(), which
    // stays null until the section belongs to a layout installed on a widget.
    column->addLayout(section);
    return section;
}

} // namespace

QString lastCheckedText(const std::optional<Equipment> &item)
{
    QString stamp = QStringLiteral("—");
    // The dash means that there is no item. An item whose lastChecked is still the default 0 shows
    // the date that 0 converts to.
    if (item) {
        const QDateTime moment = fromReferenceSeconds(item->lastChecked).toLocalTime();
        // The day-month-year order is fixed and only the month's name follows the locale, while
        // the time uses the locale's own short format. In French, 5 March 2024 at 14:07 reads "5
        // mars 2024 14:07".
        const QLocale locale;
        stamp = locale.toString(moment.date(), QStringLiteral("d MMM yyyy")) + QLatin1Char(' ')
            + locale.toString(moment.time(), QLocale::ShortFormat);
    }
    return EquipmentDetailView::tr("Dernière vérification : ") + stamp;
}

// The store must not be null and must outlive the view, since the edit handlers call it whenever
// the user types or picks.
EquipmentDetailView::EquipmentDetailView(EquipmentStore *store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("equipmentDetail"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_title = plainLabel(QString(), systemFont(13, QFont::Bold), this, "editorTitle");
    m_title->setContentsMargins(24, 10, 24, 6);
    outer->addWidget(m_title);

    auto *scroll = new QScrollArea(this);
    // Lets the content follow the width of the scroll area; otherwise the form would keep the size
    // of its own hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    column->addWidget(makeHeader(content));

    QVBoxLayout *identification = addSection(column, QStringLiteral("▢"), tr("IDENTIFICATION"), 14);
    addFieldRow(identification, tr("Fabricant"), &Equipment::manufacturer, "manufacturerField");
    addFieldRow(identification, tr("Modèle"), &Equipment::model, "modelField");
    QHBoxLayout *categoryRow = captionedRow(tr("Catégorie"), content);
    m_category = makeCategoryPicker(content);
    categoryRow->addWidget(m_category);
    categoryRow->addStretch(1);
    identification->addLayout(categoryRow);
    addFieldRow(identification, tr("Numéro de série"), &Equipment::serialNumber, "serialNumberField");

    QVBoxLayout *network = addSection(column, QStringLiteral("⌬"), tr("RÉSEAU & LOGICIEL"), 14);
    addFieldRow(network, tr("Adresse IP"), &Equipment::ipAddress, "ipAddressField");
    addFieldRow(network, tr("Firmware / Version"), &Equipment::firmware, "firmwareField");
    addFieldRow(network, tr("Emplacement"), &Equipment::location, "locationField");

    QVBoxLayout *state = addSection(column, QStringLiteral("✔"), tr("ÉTAT"), 14);
    QHBoxLayout *statusRow = captionedRow(tr("Statut"), content);
    m_status = makeStatusPicker(content);
    statusRow->addWidget(m_status);
    statusRow->addStretch(1);
    state->addLayout(statusRow);

    QVBoxLayout *notes = addSection(column, QStringLiteral("✎"), tr("NOTES"), 10);
    m_notes = new QPlainTextEdit(content);
    m_notes->setObjectName(QStringLiteral("notesEditor"));
    m_notes->setMinimumHeight(140);
    m_notes->setFont(systemFont(13));
    m_notes->setFrameShape(QFrame::NoFrame);
    m_notes->document()->setDocumentMargin(8);
    // The selector repeats the object name set above, so the style reaches the editor and not its
    // scroll bars; renaming one means renaming the other.
    m_notes->setStyleSheet(QStringLiteral("QPlainTextEdit#notesEditor { background: %1; border-radius: 10px; }")
                               .arg(KVXPalette::cardBackground(this).name()));
    // Refreshes set the text with the editor's signals blocked: this is typing.
    connect(m_notes, &QPlainTextEdit::textChanged, this,
        [this] { m_store->updateSelectedEquipmentField(&Equipment::notes, m_notes->toPlainText()); });
    notes->addWidget(m_notes);
    column->addStretch(1);
    // QScrollArea needs the content to have its layout before this call, or the content would not
    // show.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Both signals are needed: one covers a change in the data, the other a move to another item
    // whose data did not change. The direct call then fills the form with what the store already
    // holds.
    connect(m_store, &EquipmentStore::itemsChanged, this, &EquipmentDetailView::refresh);
    connect(m_store, &EquipmentStore::selectedIDChanged, this, &EquipmentDetailView::refresh);
    refresh();
}

QWidget *EquipmentDetailView::makeHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_name = new QLineEdit(header);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setPlaceholderText(tr("Nom de l'équipement"));
    m_name->setFrame(false);
    m_name->setFont(systemFont(26, QFont::Bold));
    m_name->setStyleSheet(QStringLiteral("QLineEdit#nameField { background: transparent; }"));
    // textEdited fires for the user's typing but not for a programmatic setText, so filling the
    // field from refresh never writes back to the store.
    connect(m_name, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_store->updateSelectedEquipmentField(&Equipment::name, text); });
    texts->addWidget(m_name);
    m_lastChecked = plainLabel(QString(), systemFont(11), header, "lastCheckedLabel");
    setTextColor(m_lastChecked, secondaryTextColor(parent));
    texts->addWidget(m_lastChecked);
    row->addLayout(texts, 1);
    // Has neither text nor colour until the first refresh gives it both.
    m_badge = plainLabel(QString(), systemFont(13, QFont::Bold), header, "statusBadge");
    row->addWidget(m_badge);
    return header;
}

// The member pointer ties the row to one text of Equipment: the handler writes through it and
// refresh reads through it, so a further text row takes a single call.
QLineEdit *EquipmentDetailView::addFieldRow(
    QVBoxLayout *section, const QString &label, QString Equipment::*field, const char *name)
{
    QWidget *owner = section->parentWidget();
    QHBoxLayout *row = captionedRow(label, owner);
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(tr("Non renseigné"));
    connect(edit, &QLineEdit::textEdited, this,
        [this, field](const QString &text) { m_store->updateSelectedEquipmentField(field, text); });
    row->addWidget(edit, 1);
    section->addLayout(row);
    // Without this entry the field would still send its edits but would never show the stored
    // text.
    m_fields.append({edit, field});
    return edit;
}

QComboBox *EquipmentDetailView::makeCategoryPicker(QWidget *parent)
{
    auto *picker = new QComboBox(parent);
    picker->setObjectName(QStringLiteral("categoryPicker"));
    for (EquipmentCategory category : allEquipmentCategories())
        picker->addItem(categoryGlyph(category) + QStringLiteral("  ") + displayName(category), int(category));
    // activated reports the user's picks, not setCurrentIndex. The value is read from the entry's
    // data rather than its position, so reordering the entries cannot change what is stored.
    connect(picker, &QComboBox::activated, this, [this, picker](int index) {
        m_store->updateSelectedEquipmentField(
            &Equipment::category, static_cast<EquipmentCategory>(picker->itemData(index).toInt()));
    });
    return picker;
}

QComboBox *EquipmentDetailView::makeStatusPicker(QWidget *parent)
{
    auto *picker = new QComboBox(parent);
    picker->setObjectName(QStringLiteral("statusPicker"));
    // The enum goes in as an int because refresh finds the entry again by searching for that same
    // int.
    for (EquipmentStatus status : allEquipmentStatuses())
        picker->addItem(rawValue(status), int(status));
    connect(picker, &QComboBox::activated, this, [this, picker](int index) {
        m_store->updateSelectedEquipmentField(
            &Equipment::status, static_cast<EquipmentStatus>(picker->itemData(index).toInt()));
    });
    return picker;
}

// Also runs in answer to edits made in this form. Typing a letter in the name updates the store,
// whose signal leads here: the title takes the new name, while the name field already holds it.
void EquipmentDetailView::refresh()
{
    const std::optional<Equipment> item = m_store->selectedEquipment();
    const QString title = item ? item->name : tr("Équipement");
    setLabelText(m_title, title);
    setTextInPlace(m_name, item ? item->name : QString());
    for (const auto &[edit, field] : m_fields)
        setTextInPlace(edit, item ? (*item).*field : QString());
    {
        // Keeps the picker silent while it follows the store. With no item it falls back to the
        // default category of a new Equipment, as the status picker below does with its own
        // default.
        const QSignalBlocker blocker(m_category);
        m_category->setCurrentIndex(m_category->findData(int(item ? item->category : EquipmentCategory::other)));
    }
    {
        const QSignalBlocker blocker(m_status);
        m_status->setCurrentIndex(m_status->findData(int(item ? item->status : EquipmentStatus::ready)));
    }
    {
        const QSignalBlocker blocker(m_notes);
        const QString notes = item ? item->notes : QString();
        // setPlainText moves the cursor to the start and drops the undo history, so text that has
        // just been typed must not be set again.
        if (m_notes->toPlainText() != notes)
            m_notes->setPlainText(notes);
    }
    const QString stamp = lastCheckedText(item);
    setLabelText(m_lastChecked, stamp);
    const QString badge = item ? rawValue(item->status) : QStringLiteral("—");
    setLabelText(m_badge, badge);
    const QColor colour = statusColor(item ? std::optional(item->status) : std::nullopt);
    // Re-styling re-polishes the label: only when the colour really changes.
    if (m_badge->property("badgeColour").value<QColor>() != colour) {
        // Remembers the colour last applied. Before the first refresh the property is unset and
        // reads as an invalid colour, which differs from the real one, so the first style gets
        // through.
        m_badge->setProperty("badgeColour", colour);
        m_badge->setStyleSheet(QStringLiteral("QLabel#statusBadge { color: white; background: %1; border-radius: 14px;"
                                              " padding: 8px 14px; }")
                                   .arg(colour.name()));
    }
}

} // namespace scenovo
