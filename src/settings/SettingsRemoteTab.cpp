/*
 * Shows the HTTP control server's port, state and address, and lets the user change the port and
 * start or stop the server. Button presses and port edits go to the server; its signals, a palette
 * change and showing the tab all end in refresh, which rewrites the rows from what the server and
 * the address lookup return. The port can change only while the server is stopped. Without a
 * server the default port is shown and the field and button are disabled. The rows must exist
 * before the first full refresh, which closes the constructor.
 */
#include "settings/SettingsRemoteTab.h"

#include "remote/HTTPControlServer.h"
#include "remote/LocalAddress.h"
#include "ui/KVXPalette.h"
#include "ui/StatusDot.h"
#include "ui/TextStyles.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace scenovo {

namespace {

constexpr int kBodyPixelSize = 13;

// The user's locale without digit grouping: 8901, never 8 901.
QLocale portLocale()
{
    QLocale locale;
    // The first option affects printing, the second parsing: in an English locale "8,901" is
    // refused instead of being read as 8901. What the field prints can therefore be read back.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

SettingsRemoteTab::SettingsRemoteTab(const AppStores &stores, QWidget *parent)
    : SettingsForm(parent)
    , m_stores(stores)
    , m_addressLookup([] { return localIPv4Address(); })
{
    setObjectName(QStringLiteral("remoteTab"));
    QFormLayout *form = m_form = addSection(tr("CONTRÔLE À DISTANCE (HTTP)"), QStringLiteral("remoteControlSection"));

    m_portField = new QLineEdit;
    m_portField->setObjectName(QStringLiteral("remotePortField"));
    m_portField->setFixedWidth(100);
    // editingFinished comes on Return or when the field loses focus, so a half-typed port is not
    // applied.
    connect(m_portField, &QLineEdit::editingFinished, this, [this] { applyPortText(m_portField->text()); });
    form->addRow(tr("Port"), m_portField);

    auto *statusRow = new QWidget;
    statusRow->setObjectName(QStringLiteral("remoteControlStatusRow"));
    auto *statusLayout = new QHBoxLayout(statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    m_statusDot = new StatusDot(statusRow);
    m_status = new QLabel(statusRow);
    m_status->setObjectName(QStringLiteral("remoteStatusText"));
    m_toggle = new QPushButton(statusRow);
    m_toggle->setObjectName(QStringLiteral("remoteToggleButton"));
    connect(m_toggle, &QPushButton::clicked, this, &SettingsRemoteTab::toggleHTTPServer);
    statusLayout->addWidget(m_statusDot, 0, Qt::AlignVCenter);
    statusLayout->addWidget(m_status, 0, Qt::AlignVCenter);
    statusLayout->addStretch(1);
    statusLayout->addWidget(m_toggle, 0, Qt::AlignVCenter);
    form->addRow(statusRow);

    auto *addressRow = new QWidget;
    addressRow->setObjectName(QStringLiteral("remoteControlAddressRow"));
    auto *addressLayout = new QHBoxLayout(addressRow);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    m_addressTitle = new QLabel(tr("Adresse"), addressRow);
    m_address = new QLabel(addressRow);
    m_address->setObjectName(QStringLiteral("remoteAddress"));
    m_address->setFont(monospacedFont(kBodyPixelSize));
    // Lets the user select the address and copy it into another tool.
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addressLayout->addWidget(m_addressTitle);
    addressLayout->addStretch(1);
    addressLayout->addWidget(m_address);
    form->addRow(addressRow);

    m_addressCaption = new CaptionLabel(QString());
    m_addressCaption->setObjectName(QStringLiteral("remoteAddressCaption"));
    form->addRow(m_addressCaption);

    // Created after every other widget that refresh writes to, because refresh takes a non-null
    // m_error as the sign that the form is complete.
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("remoteError"));
    QFont captionFont = m_error->font();
    captionFont.setPixelSize(CaptionLabel::kCaptionPixelSize);
    m_error->setFont(captionFont);
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    QPalette red = m_error->palette();
    red.setColor(QPalette::WindowText, KVXPalette::accentRed());
    m_error->setPalette(red);
    form->addRow(m_error);

    auto *api = new CaptionLabel(
        tr("Permet de piloter KVX depuis Bitfocus Companion ou tout autre outil réseau (module HTTP générique) : "
           "GET /status, /days, /scenes · POST /day/next, /day/previous, /day/select?index=, /scene/select?name=, "
           "/live/open. Réseau local uniquement, sans authentification."));
    api->setObjectName(QStringLiteral("remoteApiCaption"));
    form->addRow(api);

    if (HTTPControlServer *server = m_stores.httpServer) {
        connect(server, &HTTPControlServer::isRunningChanged, this, &SettingsRemoteTab::refresh);
        connect(server, &HTTPControlServer::portChanged, this, &SettingsRemoteTab::refresh);
        connect(server, &HTTPControlServer::lastErrorChanged, this, &SettingsRemoteTab::refresh);
    }
    refresh();
}

// The limits are applied before the value is narrowed to 16 bits: 70000 gives 65535, where a plain
// cast would wrap to 4464. Zero and negative values give 1.
quint16 SettingsRemoteTab::boundedPort(qint64 value)
{
    if (value < 2)
        return 1;
    return quint16(std::min<qint64>(value, 65535));
}

void SettingsRemoteTab::applyPortText(const QString &text)
{
    HTTPControlServer *server = m_stores.httpServer;
    bool ok = false;
    // Read as 64 bits so that a number too large for a port is still a number and gets limited
    // instead of refused. Empty text or letters leave ok false.
    const qint64 value = portLocale().toLongLong(text.trimmed(), &ok);
    // The field is disabled while the server runs, but this method can also be called directly, so
    // the state is checked here as well.
    if (server && ok && !server->isRunning()) {
        const quint16 port = boundedPort(value);
        if (port != server->port())
            server->setPort(port);
    }
    // Shows the stored value again, also when it did not change (0 typed over 1).
    refresh();
}

// Changes nothing on screen itself: the texts and the dot follow when isRunningChanged calls
// refresh.
void SettingsRemoteTab::toggleHTTPServer()
{
    HTTPControlServer *server = m_stores.httpServer;
    if (!server)
        return;
    if (server->isRunning())
        server->stop();
    else
        server->start();
}

void SettingsRemoteTab::setAddressLookup(std::function<std::optional<QString>()> lookup)
{
    // An empty function is accepted; refresh then shows the address as not found.
    m_addressLookup = std::move(lookup);
    refresh();
}

QColor SettingsRemoteTab::statusDotColor() const
{
    // The cast holds because the constructor puts a StatusDot here.
    return static_cast<StatusDot *>(m_statusDot)->color();
}

void SettingsRemoteTab::changeEvent(QEvent *event)
{
    SettingsForm::changeEvent(event);
    // refresh stores colours derived from the palette in the widgets, so they would keep the old
    // theme's values without this call.
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

void SettingsRemoteTab::showEvent(QShowEvent *event)
{
    SettingsForm::showEvent(event);
    // Interfaces come and go: the address is looked up again each time.
    refresh();
}

void SettingsRemoteTab::refresh()
{
    // A palette change can arrive while the rows are still being built.
    if (!m_error)
        return;
    const HTTPControlServer *server = m_stores.httpServer;
    const bool running = server && server->isRunning();
    const quint16 port = server ? server->port() : HTTPControlServer::kDefaultPort;

    const QString portText = portLocale().toString(int(port));
    // While the user is in the field, equal text is left alone to keep the cursor and selection.
    // Different text is replaced even then, which turns a refused or limited entry back into the
    // stored port.
    if (!m_portField->hasFocus() || m_portField->text() != portText)
        m_portField->setText(portText);
    m_portField->setEnabled(server && !running);

    // The palette is set on the title label alone. The tab gets no PaletteChange from it, so
    // refresh does not call itself.
    const QColor secondary = secondaryTextColor(this);
    QPalette titlePalette = m_addressTitle->palette();
    titlePalette.setColor(QPalette::WindowText, secondary);
    m_addressTitle->setPalette(titlePalette);
    QColor idle = secondary;
    idle.setAlphaF(0.4f);
    static_cast<StatusDot *>(m_statusDot)->setColor(running ? KVXPalette::accentGreen() : idle);
    // QString::number groups no digits, so this text agrees with the port field.
    m_status->setText(running ? tr("Actif sur le port ") + QString::number(port) : tr("Arrêté"));
    m_toggle->setText(running ? tr("Arrêter") : tr("Démarrer"));
    m_toggle->setEnabled(server != nullptr);

    // Runs inside every refresh and on the calling thread, so a slow lookup would hold up the
    // interface.
    const std::optional<QString> address = m_addressLookup ? m_addressLookup() : std::nullopt;
    // Shown while the server is stopped too; the caption below tells whether the address can be
    // used already.
    m_address->setText(
        address ? remoteControlAddressText(*address, port) : tr("Introuvable — vérifier la connexion réseau"));
    setWrappedText(m_addressCaption,
        running ? tr("C'est l'adresse à saisir dans Bitfocus Companion (ou tout autre outil réseau) pour se "
                     "connecter à KVX.")
                : tr("Adresse une fois le serveur démarré. Il faut être sur le même réseau local que cet "
                     "ordinateur pour s'y connecter."));

    const std::optional<QString> error = server ? server->lastError() : std::nullopt;
    setWrappedText(m_error, error.value_or(QString()));
    // Without an error the whole row goes, so no gap is left at its place.
    m_form->setRowVisible(m_error, error.has_value());
}

} // namespace scenovo
