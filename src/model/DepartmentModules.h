/*
 * Holds the four on/off department switches as a plain value that compares, hashes and converts to
 * JSON and back.
 */
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace scenovo {

// Each switch gives its department a tab of its own.
struct DepartmentModules
{
    // All four start off, which is also what a profile read without a departmentModules key gets.
    bool audio = false;
    bool light = false;
    bool rigging = false;
    bool sfx = false;
};

bool operator==(const DepartmentModules &a, const DepartmentModules &b);
inline bool operator!=(const DepartmentModules &a, const DepartmentModules &b)
{
    return !(a == b);
}
size_t qHash(const DepartmentModules &modules, size_t seed = 0);

QJsonObject toJson(const DepartmentModules &modules);
// None when a switch is missing, null or not a Bool.
std::optional<DepartmentModules> departmentModulesFromJson(const QJsonValue &value, QString *reason = nullptr);

} // namespace scenovo
