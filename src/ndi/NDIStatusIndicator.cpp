/*
 * Shows the manager's status as a coloured capsule and turns clicks into start or stop requests. A
 * click never changes the look directly: the button repaints its state when the manager signals a
 * change.
 */
#include "ndi/NDIStatusIndicator.h"

#include "ndi/NDIManager.h"
#include "ndi/NDIStatusColors.h"
#include "ui/KVXPalette.h"

namespace scenovo {

NDIStatusIndicator::NDIStatusIndicator(NDIManager *manager, QWidget *parent)
    : NDICapsuleButton(parent)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("ndiStatusIndicator"));
    connect(this, &QAbstractButton::clicked, this, &NDIStatusIndicator::toggle);
    if (m_manager)
        connect(m_manager, &NDIManager::statusChanged, this, &NDIStatusIndicator::refresh);
    refresh();
}

void NDIStatusIndicator::toggle()
{
    // Without a manager the button stays grey, as if unavailable, and ignores clicks.
    if (!m_manager)
        return;
    // Only a running output is stopped; a click while starting or after a failure asks for a
    // start.
    if (m_manager->status().kind == NDIManager::Status::Kind::running)
        m_manager->stopNDI();
    else
        m_manager->startNDI();
}

void NDIStatusIndicator::refresh()
{
    using Kind = NDIManager::Status::Kind;
    const Kind kind = m_manager ? m_manager->status().kind : Kind::unavailable;
    // The status text follows the dash, and is left out when there is no manager.
    const QString startTip = tr("Cliquer pour démarrer NDI — ") + (m_manager ? m_manager->statusText() : QString());
    switch (kind) {
    case Kind::running:
        setState(KVXPalette::accentGreen(), tr("NDI ON"), KVXPalette::accentGreen(), tr("Cliquer pour arrêter NDI"));
        return;
    case Kind::starting:
        setState(ndiStandardOrange(), tr("NDI"), QColor(), startTip);
        return;
    case Kind::failed:
        setState(KVXPalette::accentRed(), tr("NDI"), QColor(), startTip);
        return;
    case Kind::unavailable:
    case Kind::stopped:
        setState(ndiStandardGray(), tr("NDI"), QColor(), startTip);
        return;
    }
}

} // namespace scenovo
