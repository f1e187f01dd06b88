#pragma once

#include "settings/SettingsForm.h"
#include "ui/AppStores.h"

#include <QColor>

#include <functional>
#include <optional>

class QFormLayout;
class QLineEdit;
class QPushButton;

namespace scenovo {

// "Contrôle à distance": the port, start and stop of the HTTP control server
// and the address a control surface must be given. Holds no state: every
// refresh reads the server again.
class SettingsRemoteTab : public SettingsForm
{
    Q_OBJECT
public:
    explicit SettingsRemoteTab(const AppStores &stores, QWidget *parent = nullptr);

    // The port binding's write: below 2 gives 1, 65535 or more gives 65535.
    static quint16 boundedPort(qint64 value);
    // An edit of the port field; text that does not read as an integer shows the port again.
    void applyPortText(const QString &text);
    // "Démarrer" / "Arrêter".
    void toggleHTTPServer();

    // Where the address row looks; tests put a fixed answer here.
    void setAddressLookup(std::function<std::optional<QString>()> lookup);

    QLineEdit *portField() const { return m_portField; }
    QPushButton *toggleButton() const { return m_toggle; }
    QLabel *statusLabel() const { return m_status; }
    QColor statusDotColor() const;
    QLabel *addressLabel() const { return m_address; }
    QLabel *addressCaption() const { return m_addressCaption; }
    QLabel *errorLabel() const { return m_error; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AppStores m_stores;
    std::function<std::optional<QString>()> m_addressLookup;
    QFormLayout *m_form = nullptr;
    QLineEdit *m_portField = nullptr;
    QWidget *m_statusDot = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_toggle = nullptr;
    QLabel *m_addressTitle = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_addressCaption = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace scenovo
