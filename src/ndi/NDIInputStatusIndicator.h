#pragma once

#include "ndi/NDICapsuleButton.h"

namespace scenovo {

class NDIReceiver;

// Whether an external NDI source is received, as a capsule button that
// switches the reception off or back on. A failure leaves it off; its message
// is the receiver's, which the settings show.
class NDIInputStatusIndicator : public NDICapsuleButton
{
    Q_OBJECT
public:
    explicit NDIInputStatusIndicator(NDIReceiver *receiver, QWidget *parent = nullptr);

private:
    void refresh();

    NDIReceiver *m_receiver = nullptr;
};

} // namespace scenovo
