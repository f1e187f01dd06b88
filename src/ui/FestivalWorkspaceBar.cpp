/*
 * Builds a row of two tinted buttons that open other windows. The bar does not open them itself:
 * each click hands a scene identifier to the callback received at construction. The buttons belong
 * to the bar as child widgets and live as long as it does.
 */
#include "ui/FestivalWorkspaceBar.h"

#include "ui/KVXPalette.h"
#include "ui/SceneIds.h"
#include "ui/TourAnchor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace scenovo {

namespace {

// Derives the whole look from one tint, changing only its opacity: 14% for the fill and 45% for
// the outline. The outline colour also fills the button while it is pressed.
QPushButton *makeButton(const QString &symbol, const QString &label, const QColor &tint, QWidget *parent)
{
    auto *button = new QPushButton(symbol + QStringLiteral("  ") + label, parent);
    button->setCursor(Qt::PointingHandCursor);
    QColor fill = tint;
    fill.setAlphaF(0.14f);
    QColor border = tint;
    border.setAlphaF(0.45f);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3;"
                                         " border-radius: 6px; padding: 5px 12px; font-weight: 600; }"
                                         "QPushButton:pressed { background: %3; }")
                              .arg(tint.name(), fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    return button;
}

} // namespace

FestivalWorkspaceBar::FestivalWorkspaceBar(OpenWindow openWindow, QWidget *parent)
    : QWidget(parent)
    , m_openWindow(std::move(openWindow))
{
    setObjectName(QStringLiteral("workspaceBar"));
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 8, 20, 8);
    stack->setSpacing(10);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_festivals = makeButton(QStringLiteral("♫"), tr("Festivals"), KVXPalette::accentBlue(), this);
    m_festivals->setObjectName(QStringLiteral("festivalsButton"));
    m_riderAssistant = makeButton(QStringLiteral("✦"), tr("Rider Assistant"), KVXPalette::accentOrange(), this);
    m_riderAssistant->setObjectName(QStringLiteral("riderAssistantButton"));
    row->addWidget(m_festivals);
    row->addWidget(m_riderAssistant);
    row->addStretch(1);
    stack->addLayout(row);
    tourAnchor(this, QStringLiteral("workspaceBar"));

    // Makes a click handler for one scene. The inner lambda stores the pointer, not the text, so
    // the identifier must outlive the bar.
    const auto open = [this](const char *identifier) {
        return [this, identifier] {
            // Calling an empty std::function throws, so a bar built without a callback ignores
            // clicks.
            if (m_openWindow)
                m_openWindow(QString::fromLatin1(identifier));
        };
    };
    connect(m_festivals, &QPushButton::clicked, this, open(kFestivalsScene));
    connect(m_riderAssistant, &QPushButton::clicked, this, open(kRiderAssistantScene));
}

} // namespace scenovo
