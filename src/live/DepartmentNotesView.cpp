/*
 * Edits one of the festival's four notes in a text editor and keeps it in step with the store.
 * Typing goes from the editor through write to the store; a store signal comes back through
 * refresh. Each direction first compares the two texts and stops when they match, and refresh also
 * blocks the editor's signals, so the two paths do not feed each other in a loop. The free
 * functions map a key to a field, and a field to its member of the profile.
 */
#include "live/DepartmentNotesView.h"

#include "store/FestivalStore.h"
#include "ui/InPlaceText.h"
#include "ui/KVXPalette.h"
#include "ui/KVXPanel.h"
#include "ui/TextStyles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace scenovo {

namespace {

// The editor's rounded card.
class NotesCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(path, KVXPalette::cardBackground(this));
    }
};

// Matching is exact and case-sensitive; an unlisted name gets the plain dot, so the heading always
// has a symbol.
QString symbolGlyph(const QString &icon)
{
    if (icon == QLatin1String("waveform"))
        return QStringLiteral("∿");
    if (icon == QLatin1String("lightbulb.fill"))
        return QStringLiteral("☀");
    if (icon == QLatin1String("link"))
        return QStringLiteral("⛓");
    if (icon == QLatin1String("sparkles"))
        return QStringLiteral("✦");
    return QStringLiteral("●");
}

} // namespace

DepartmentNotesField festivalNotesField(const QString &key)
{
    if (key == QLatin1String("audio"))
        return DepartmentNotesField::audio;
    if (key == QLatin1String("light"))
        return DepartmentNotesField::light;
    if (key == QLatin1String("rigging"))
        return DepartmentNotesField::rigging;
    return DepartmentNotesField::sfx;
}

QString departmentNotes(const FestivalProfile &profile, DepartmentNotesField field)
{
    switch (field) {
    case DepartmentNotesField::audio:
        return profile.audioNotes;
    case DepartmentNotesField::light:
        return profile.lightNotes;
    case DepartmentNotesField::rigging:
        return profile.riggingNotes;
    // sfx leaves the switch and shares the final return, which also gives the function a result on
    // every path.
    case DepartmentNotesField::sfx:
        break;
    }
    return profile.sfxNotes;
}

void setDepartmentNotes(FestivalProfile &profile, DepartmentNotesField field, const QString &text)
{
    // With no default case, a compiler that checks enum switches can point here when a field is
    // added.
    switch (field) {
    case DepartmentNotesField::audio:
        profile.audioNotes = text;
        return;
    case DepartmentNotesField::light:
        profile.lightNotes = text;
        return;
    case DepartmentNotesField::rigging:
        profile.riggingNotes = text;
        return;
    case DepartmentNotesField::sfx:
        profile.sfxNotes = text;
        return;
    }
}

DepartmentNotesView::DepartmentNotesView(FestivalStore *store, const QString &title, const QString &icon,
    const QColor &color, DepartmentNotesField field, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_icon(icon)
    , m_color(color)
    , m_field(field)
{
    setObjectName(QStringLiteral("departmentNotesView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(6);
    auto *symbol = new QLabel(symbolGlyph(icon), content);
    symbol->setObjectName(QStringLiteral("departmentSymbol"));
    symbol->setFont(systemFont(17, QFont::DemiBold));
    setTextColor(symbol, color);
    headingRow->addWidget(symbol);
    // The title is recased for each place: "Audio" gives the heading "AUDIO" and, below, the hint
    // "Notes techniques audio pour ce festival."
    m_heading = new QLabel(title.toUpper(), content);
    m_heading->setObjectName(QStringLiteral("departmentHeading"));
    m_heading->setFont(systemFont(17, QFont::DemiBold));
    headingRow->addWidget(m_heading);
    headingRow->addStretch(1);
    layout->addLayout(headingRow);

    m_hint = new QLabel(tr("Notes techniques %1 pour ce festival.").arg(title.toLower()), content);
    m_hint->setObjectName(QStringLiteral("departmentHint"));
    m_hint->setFont(systemFont(12));
    layout->addWidget(m_hint);

    auto *card = new NotesCard(content);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(10, 10, 10, 10);
    m_editor = new QPlainTextEdit(card);
    m_editor->setObjectName(QStringLiteral("departmentNotesEditor"));
    m_editor->setFrameShape(QFrame::NoFrame);
    // Neither the viewport nor the editor fills its background, so the rounded card painted behind
    // them stays visible.
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setAutoFillBackground(false);
    m_editor->setFont(systemFont(13));
    cardLayout->addWidget(m_editor);
    layout->addWidget(card, 1);

    m_panel = new KVXPanel(content, this);
    outer->addWidget(m_panel);

    // The first refresh below does not reach write through this connection, because refresh blocks
    // the editor's signals while it sets the text.
    connect(m_editor, &QPlainTextEdit::textChanged, this, &DepartmentNotesView::write);
    if (m_store) {
        connect(m_store, &FestivalStore::projectsChanged, this, &DepartmentNotesView::refresh);
        connect(m_store, &FestivalStore::selectedProjectIDChanged, this, &DepartmentNotesView::refresh);
    }
    applyColors();
    refresh();
}

void DepartmentNotesView::refresh()
{
    // Without a store, or once it is destroyed, the notes count as empty and the editor is
    // cleared.
    const QString stored = m_store ? departmentNotes(m_store->currentProject().profile, m_field) : QString();
    // Once a keystroke is stored, both texts are equal; returning here spares the editor
    // setPlainText, which would drop the selection and its undo history.
    if (m_editor->toPlainText() == stored)
        return;
    // Someone else changed the notes (undo, another festival): show them
    // where the user left the cursor, and write nothing back.
    const QSignalBlocker blocker(m_editor);
    // Read before setPlainText, which sends the cursor back to the start. The position is then cut
    // to the new length: 12 in a text of 5 characters becomes 5.
    const int position = m_editor->textCursor().position();
    m_editor->setPlainText(stored);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(qMin(position, int(stored.size())));
    m_editor->setTextCursor(cursor);
}

void DepartmentNotesView::write()
{
    if (!m_store)
        return;
    // The whole profile goes back with one field changed, so it is read from the store at the
    // moment of writing; an older copy would overwrite newer values of the other fields.
    FestivalProfile profile = m_store->currentProject().profile;
    const QString text = m_editor->toPlainText();
    if (departmentNotes(profile, m_field) == text)
        return;
    setDepartmentNotes(profile, m_field, text);
    m_store->updateCurrentProfile(profile);
}

void DepartmentNotesView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void DepartmentNotesView::applyColors()
{
    setTextColor(m_heading, primaryTextColor(this));
    setTextColor(m_hint, secondaryTextColor(this));
}

} // namespace scenovo
