/*
 * Converts the output's source, resolution and frame rate to raw values and back, and stores them
 * with the stream name as JSON. The reverse lookups walk the lists of cases and compare raw
 * values, so a case left out of its list can be written but not read back. toJson writes the raw
 * values, fromJson accepts only a complete and known set, and loadNDIConfiguration turns any
 * refusal into the default configuration.
 */
#include "ndi/NDIConfiguration.h"

#include "platform/Settings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdint>

namespace scenovo {

QList<NDISource> allNDISources()
{
    return {NDISource::live, NDISource::planning, NDISource::dashboard};
}

QList<NDIResolution> allNDIResolutions()
{
    return {NDIResolution::hd, NDIResolution::uhd};
}

QList<NDIFrameRate> allNDIFrameRates()
{
    return {NDIFrameRate::fps25, NDIFrameRate::fps30, NDIFrameRate::fps50, NDIFrameRate::fps60};
}

QString rawValue(NDISource source)
{
    // These strings go into the stored JSON and are matched exactly on reading, so changing one
    // makes a configuration stored with the old text load as the default.
    switch (source) {
    case NDISource::live:
        return QStringLiteral("Fenêtre LIVE");
    case NDISource::planning:
        return QStringLiteral("Planning");
    case NDISource::dashboard:
        return QStringLiteral("Mission Control");
    }
    return {};
}

QString rawValue(NDIResolution resolution)
{
    switch (resolution) {
    case NDIResolution::hd:
        return QStringLiteral("1920 × 1080");
    case NDIResolution::uhd:
        return QStringLiteral("3840 × 2160");
    }
    return {};
}

int rawValue(NDIFrameRate frameRate)
{
    return static_cast<int>(frameRate);
}

std::optional<NDISource> ndiSourceFromRawValue(const QString &raw)
{
    for (NDISource source : allNDISources()) {
        if (rawValue(source) == raw)
            return source;
    }
    return std::nullopt;
}

std::optional<NDIResolution> ndiResolutionFromRawValue(const QString &raw)
{
    for (NDIResolution resolution : allNDIResolutions()) {
        if (rawValue(resolution) == raw)
            return resolution;
    }
    return std::nullopt;
}

std::optional<NDIFrameRate> ndiFrameRateFromRawValue(int raw)
{
    for (NDIFrameRate frameRate : allNDIFrameRates()) {
        if (rawValue(frameRate) == raw)
            return frameRate;
    }
    return std::nullopt;
}

QSize frameSize(NDIResolution resolution)
{
    return resolution == NDIResolution::uhd ? QSize(3840, 2160) : QSize(1920, 1080);
}

qint64 framePeriodNs(NDIFrameRate frameRate)
{
    // The division drops the remainder: 50 fps gives exactly 20,000,000 ns, while 60 fps gives
    // 16,666,666 ns. The enumerators are all above zero, so the divisor is too.
    return static_cast<qint64>(std::uint32_t {1'000'000'000} / static_cast<std::uint32_t>(rawValue(frameRate)));
}

QByteArray NDIConfiguration::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("streamName"), streamName);
    object.insert(QStringLiteral("frameRate"), rawValue(frameRate));
    object.insert(QStringLiteral("resolution"), rawValue(resolution));
    object.insert(QStringLiteral("source"), rawValue(source));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<NDIConfiguration> NDIConfiguration::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Valid JSON whose top level is an array is refused here as well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue name = object.value(QStringLiteral("streamName"));
    const QJsonValue rate = object.value(QStringLiteral("frameRate"));
    const QJsonValue resolution = object.value(QStringLiteral("resolution"));
    const QJsonValue source = object.value(QStringLiteral("source"));
    if (!name.isString() || !rate.isDouble() || !resolution.isString() || !source.isString())
        return std::nullopt;
    // A number stands for a frame rate only when it is exactly one of the raw values.
    const double rateNumber = rate.toDouble();
    // 29.97 differs from its floor, 29, and is refused rather than cut down to a whole number;
    // 50.0 passes. The limit of 1000 keeps the cast to int below within range.
    if (rateNumber != std::floor(rateNumber) || std::abs(rateNumber) > 1000.0)
        return std::nullopt;
    const std::optional<NDIFrameRate> frameRate = ndiFrameRateFromRawValue(static_cast<int>(rateNumber));
    const std::optional<NDIResolution> frameResolution = ndiResolutionFromRawValue(resolution.toString());
    const std::optional<NDISource> windowSource = ndiSourceFromRawValue(source.toString());
    if (!frameRate || !frameResolution || !windowSource)
        return std::nullopt;
    return NDIConfiguration {name.toString(), *frameRate, *frameResolution, *windowSource};
}

NDIConfiguration loadNDIConfiguration(const Settings &settings)
{
    const QVariant stored = settings.value(ndiConfigurationKey);
    // A missing value and one that fromJson refuses both end in the default configuration, and
    // nothing is written back here.
    if (stored.isValid()) {
        if (std::optional<NDIConfiguration> configuration = NDIConfiguration::fromJson(stored.toByteArray()))
            return *configuration;
    }
    return {};
}

} // namespace scenovo
