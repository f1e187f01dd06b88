#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace scenovo {

// The row of shortcuts under the header: the festival manager and the
// Rider Assistant windows.
class FestivalWorkspaceBar : public QWidget
{
    Q_OBJECT
public:
    using OpenWindow = std::function<void(const QString &identifier)>;

    explicit FestivalWorkspaceBar(OpenWindow openWindow, QWidget *parent = nullptr);

    QPushButton *festivalsButton() const { return m_festivals; }
    QPushButton *riderAssistantButton() const { return m_riderAssistant; }

private:
    OpenWindow m_openWindow;
    QPushButton *m_festivals = nullptr;
    QPushButton *m_riderAssistant = nullptr;
};

} // namespace scenovo
