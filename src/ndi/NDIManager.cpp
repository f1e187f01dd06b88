/*
 * Holds the configuration and status of the NDI output and drives its engine. The setters update
 * the configuration, announce it and save it as JSON, but do not touch the engine, which receives
 * the configuration in startNDI. startNDI and stopNDI call the engine directly and publish the
 * outcome through setStatus.
 */
#include "ndi/NDIManager.h"

#include "platform/Settings.h"

namespace scenovo {

// The status is worked out by engineAvailable, which reads m_engine, so m_engine must stay
// declared before m_status.
NDIManager::NDIManager(std::unique_ptr<NDIEngine> engine, Settings &settings, QObject *parent)
    : QObject(parent)
    , m_engine(std::move(engine))
    , m_settings(settings)
    , m_configuration(loadNDIConfiguration(settings))
    , m_status(engineAvailable() ? Status::stopped() : Status::unavailable())
{ }

NDIManager::~NDIManager() = default;

void NDIManager::setConfiguration(const NDIConfiguration &configuration)
{
    const bool changed = configuration != m_configuration;
    m_configuration = configuration;
    if (changed)
        Q_EMIT configurationChanged();
    saveConfiguration();
}

void NDIManager::setStreamName(const QString &streamName)
{
    m_configuration.streamName = streamName;
    storeField();
}

void NDIManager::setFrameRate(NDIFrameRate frameRate)
{
    m_configuration.frameRate = frameRate;
    storeField();
}

void NDIManager::setResolution(NDIResolution resolution)
{
    m_configuration.resolution = resolution;
    storeField();
}

void NDIManager::setSource(NDISource source)
{
    m_configuration.source = source;
    storeField();
}

void NDIManager::storeField()
{
    // Directly connected listeners run before the save and already read the new value.
    Q_EMIT configurationChanged();
    saveConfiguration();
}

QString NDIManager::statusText() const
{
    switch (m_status.kind) {
    case Status::Kind::unavailable:
        return tr("SDK NDI non installé");
    case Status::Kind::stopped:
        return tr("NDI arrêté");
    case Status::Kind::starting:
        return tr("Démarrage…");
    case Status::Kind::running:
        return tr("NDI actif");
    case Status::Kind::failed:
        return tr("Erreur : ") + m_status.message;
    }
    return {};
}

void NDIManager::saveConfiguration()
{
    const QByteArray json = m_configuration.toJson();
    if (json.isEmpty())
        return;
    m_settings.setValue(defaultsKey(), json);
}

void NDIManager::startNDI()
{
    if (!engineAvailable()) {
        setStatus(Status::unavailable());
        return;
    }
    // Published before the engine call, which blocks until it has a result, so listeners see
    // starting and then running or failed.
    setStatus(Status::starting());
    if (const std::optional<QString> failure = m_engine->start(m_configuration))
        setStatus(Status::failed(*failure));
    else
        setStatus(Status::running());
}

void NDIManager::stopNDI()
{
    // The engine is stopped whatever the status is, and a failed status is also replaced by
    // stopped or unavailable.
    if (m_engine)
        m_engine->stop();
    setStatus(engineAvailable() ? Status::stopped() : Status::unavailable());
}

bool NDIManager::engineAvailable() const
{
    return m_engine && m_engine->isAvailable();
}

void NDIManager::setStatus(const Status &status)
{
    if (status == m_status)
        return;
    // Stored before the signal so that a listener calling status() or statusText() gets the new
    // state.
    m_status = status;
    Q_EMIT statusChanged();
}

} // namespace scenovo
