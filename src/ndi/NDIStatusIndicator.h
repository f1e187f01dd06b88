#pragma once

#include "ndi/NDICapsuleButton.h"

namespace scenovo {

class NDIManager;

// The NDI output's state as a capsule button: a click stops a running output
// and starts it otherwise. Follows the manager's status.
class NDIStatusIndicator : public NDICapsuleButton
{
    Q_OBJECT
public:
    explicit NDIStatusIndicator(NDIManager *manager, QWidget *parent = nullptr);

private:
    void refresh();
    void toggle();

    NDIManager *m_manager = nullptr;
};

} // namespace scenovo
