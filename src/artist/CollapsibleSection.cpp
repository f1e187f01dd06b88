/*
 * Builds a titled block that folds, reading its open state from the shared set of keys instead of
 * storing a copy. A click or setExpanded changes only that set; its changed signal then leads back
 * to showState, which updates the arrow and the body's visibility. Code that alters the state
 * should follow this path, so that the widget and the set cannot disagree.
 */
#include "artist/CollapsibleSection.h"

#include "artist/ArtistWidgets.h"
#include "artist/ExpandedSections.h"
#include "ui/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace scenovo {

CollapsibleSection::CollapsibleSection(ExpandedSections *expanded, const QString &key, const QString &symbol,
    const QColor &tint, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_expanded(expanded)
    , m_key(key)
    , m_header(new QHBoxLayout)
    , m_toggle(new QToolButton)
    , m_symbol(new SymbolLabel(symbol, tint, 16))
    , m_title(new QLabel(title))
    , m_body(new QWidget)
    , m_bodyLayout(new QVBoxLayout(m_body))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(0);

    m_header->setSpacing(7);
    m_toggle->setObjectName(QStringLiteral("sectionToggle"));
    m_toggle->setAutoRaise(true);
    // Focus by Tab only, so a mouse click on the arrow does not take the keyboard focus from an
    // editor in use.
    m_toggle->setFocusPolicy(Qt::TabFocus);
    m_toggle->setToolButtonStyle(Qt::ToolButtonIconOnly);
    markTone(m_toggle, TextTone::secondary);
    m_header->addWidget(m_toggle);
    m_header->addWidget(m_symbol);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(systemFont(12, QFont::Bold));
    markTone(m_title, TextTone::secondary);
    m_header->addWidget(m_title);
    // The stretch comes last here, so widgets the host appends to the header line up at the right
    // edge.
    m_header->addStretch(1);
    column->addLayout(m_header);

    m_bodyLayout->setContentsMargins(0, 10, 0, 0);
    m_bodyLayout->setSpacing(10);
    column->addWidget(m_body);

    // The key is read at the time of the click, so setKey needs no new connection.
    connect(m_toggle, &QToolButton::clicked, this, [this] { m_expanded->toggle(m_key); });
    connect(m_expanded, &ExpandedSections::changed, this, [this](const QString &changedKey) {
        if (changedKey == m_key)
            showState();
    });
    // The key may already be open when the section is built, and no signal would announce that.
    showState();
}

void CollapsibleSection::setKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    // Switching keys leaves the set unchanged and so emits nothing; the new state has to be shown
    // directly.
    showState();
}

void CollapsibleSection::setTitle(const QString &title)
{
    setLabelText(m_title, title);
}

void CollapsibleSection::setSymbolTint(const QColor &tint)
{
    m_symbol->setTint(tint);
}

QString CollapsibleSection::title() const
{
    return m_title->text();
}

QColor CollapsibleSection::symbolTint() const
{
    return m_symbol->tint();
}

bool CollapsibleSection::isExpanded() const
{
    return m_expanded->contains(m_key);
}

void CollapsibleSection::setExpanded(bool expanded)
{
    m_expanded->setExpanded(m_key, expanded);
}

void CollapsibleSection::showState()
{
    const bool open = isExpanded();
    m_toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(open);
}

} // namespace scenovo
