#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

namespace scenovo {

// Pieces of compact JSON written straight into a buffer, for stores that save
// on every keystroke or pointer move and cannot afford building a QJsonDocument.
// The bytes match what QJsonDocument::Compact writes, except that "/" is
// escaped as "\/", which is what these files have always held.

// A quoted string: UTF-8, the usual escapes, "/" escaped.
void appendJsonString(QByteArray &out, QStringView text);
// A UUID as a quoted string of 36 upper-case characters, as uuidText gives.
void appendJsonUuid(QByteArray &out, const QUuid &uuid);
// Whole numbers as integers, others in their shortest exact form. JSON has no
// NaN or infinity: returns false and writes nothing for them.
bool appendJsonNumber(QByteArray &out, double value);

} // namespace scenovo
