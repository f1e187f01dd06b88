#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace scenovo {

class Settings;

// Which application window the output sends.
enum class NDISource { live, planning, dashboard };
// The size of every outgoing frame.
enum class NDIResolution { hd, uhd };
// Frames per second; the enumerator value is the raw value.
enum class NDIFrameRate { fps25 = 25, fps30 = 30, fps50 = 50, fps60 = 60 };

// Cases in the order the settings pickers show them.
QList<NDISource> allNDISources();
QList<NDIResolution> allNDIResolutions();
QList<NDIFrameRate> allNDIFrameRates();

QString rawValue(NDISource source);
QString rawValue(NDIResolution resolution);
int rawValue(NDIFrameRate frameRate);
std::optional<NDISource> ndiSourceFromRawValue(const QString &raw);
std::optional<NDIResolution> ndiResolutionFromRawValue(const QString &raw);
std::optional<NDIFrameRate> ndiFrameRateFromRawValue(int raw);

// Frame size in pixels.
QSize frameSize(NDIResolution resolution);
// One frame period: 1,000,000,000 / fps in unsigned 32-bit integer division.
qint64 framePeriodNs(NDIFrameRate frameRate);

// The settings of the one outgoing NDI source.
struct NDIConfiguration
{
    QString streamName = QStringLiteral("Scenovo LIVE");
    NDIFrameRate frameRate = NDIFrameRate::fps50;
    NDIResolution resolution = NDIResolution::hd;
    NDISource source = NDISource::live;

    bool operator==(const NDIConfiguration &) const = default;

    // Compact UTF-8 JSON: "streamName", "frameRate", "resolution", "source".
    QByteArray toJson() const;
    // None unless all four members are present with known values.
    static std::optional<NDIConfiguration> fromJson(const QByteArray &json);
};

inline const QString ndiConfigurationKey = QStringLiteral("kvx.ndi.configuration");

// The configuration stored in the user defaults, else the default one.
NDIConfiguration loadNDIConfiguration(const Settings &settings);

} // namespace scenovo
