/*
 * Shows whether the receiver is connected and toggles that connection on a click. The click itself
 * does not change the look; that happens in refresh, when the receiver signals isConnectedChanged.
 */
#include "ndi/NDIInputStatusIndicator.h"

#include "ndi/NDIReceiver.h"
#include "ndi/NDIStatusColors.h"
#include "ui/KVXPalette.h"

namespace scenovo {

NDIInputStatusIndicator::NDIInputStatusIndicator(NDIReceiver *receiver, QWidget *parent)
    : NDICapsuleButton(parent)
    , m_receiver(receiver)
{
    setObjectName(QStringLiteral("ndiInputStatusIndicator"));
    if (m_receiver) {
        connect(this, &QAbstractButton::clicked, m_receiver, &NDIReceiver::toggleReceiverConnection);
        connect(m_receiver, &NDIReceiver::isConnectedChanged, this, &NDIInputStatusIndicator::refresh);
    }
    // Sets the first look before any signal arrives. With no receiver the button keeps the off
    // look and clicks do nothing.
    refresh();
}

void NDIInputStatusIndicator::refresh()
{
    if (m_receiver && m_receiver->isConnected()) {
        setState(KVXPalette::accentGreen(), tr("NDI INPUT ON"), KVXPalette::accentGreen(),
            tr("Cliquer pour couper le flux NDI reçu"));
    } else {
        setState(
            ndiStandardGray(), tr("NDI INPUT"), QColor(), tr("Cliquer pour recevoir le dernier flux NDI sélectionné"));
    }
}

} // namespace scenovo
