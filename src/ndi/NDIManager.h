#pragma once

#include "ndi/NDIConfiguration.h"
#include "ndi/NDIEngine.h"

#include <QObject>
#include <QString>

#include <memory>

namespace scenovo {

class Settings;

// The controller of the one NDI output: its configuration (kept in the user
// defaults), its status and the engine that does the work. Main thread only.
class NDIManager : public QObject
{
    Q_OBJECT
public:
    struct Status
    {
        enum class Kind { failed, unavailable, stopped, starting, running };

        Kind kind = Kind::stopped;
        // The failure's message, for failed only.
        QString message;

        static Status failed(const QString &message) { return {Kind::failed, message}; }
        static Status unavailable() { return {Kind::unavailable, {}}; }
        static Status stopped() { return {Kind::stopped, {}}; }
        static Status starting() { return {Kind::starting, {}}; }
        static Status running() { return {Kind::running, {}}; }

        bool operator==(const Status &other) const
        {
            return kind == other.kind && (kind != Kind::failed || message == other.message);
        }
    };

    // Reads the stored configuration (saving nothing); the status is stopped
    // when the engine is available, else unavailable. Starts no output.
    NDIManager(std::unique_ptr<NDIEngine> engine, Settings &settings, QObject *parent = nullptr);
    ~NDIManager() override;

    const NDIConfiguration &configuration() const { return m_configuration; }
    // Notifies only a real change; saves in every case.
    void setConfiguration(const NDIConfiguration &configuration);
    // One field at a time, as the settings fields write: always notifies and saves.
    void setStreamName(const QString &streamName);
    void setFrameRate(NDIFrameRate frameRate);
    void setResolution(NDIResolution resolution);
    void setSource(NDISource source);

    Status status() const { return m_status; }
    QString statusText() const;

    NDIEngine *engine() const { return m_engine.get(); }
    QString defaultsKey() const { return ndiConfigurationKey; }

    void saveConfiguration();
    // Both return with the engine done and the status final.
    void startNDI();
    void stopNDI();

Q_SIGNALS:
    void configurationChanged();
    void statusChanged();

private:
    bool engineAvailable() const;
    void setStatus(const Status &status);
    void storeField();

    std::unique_ptr<NDIEngine> m_engine;
    Settings &m_settings;
    NDIConfiguration m_configuration;
    Status m_status;
};

} // namespace scenovo
