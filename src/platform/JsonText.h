#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

namespace scenovo {

// Pieces of compact JSON written straight into a buffer, for stores that save
// on every keystroke or pointer move and for control answers, which cannot
// afford building a QJsonDocument. Two escapings, each what its readers have
// always received.

// A quoted string for the stored files: UTF-8, the bytes QJsonDocument::Compact
// writes (\b \f \n \r \t named, other controls as \u00xx), except that "/"
// is escaped as "\/". A lone surrogate is written as its \u escape.
void appendJsonString(QByteArray &out, QStringView text);
// A quoted string for the control answers: only the quote, the backslash and
// controls below U+0020 are escaped (\n \r \t named, the others, \b and \f
// included, as \u00xx); everything else is kept as it is.
QString jsonString(QStringView text);
// A UUID as a quoted string of 36 upper-case characters, as uuidText gives.
void appendJsonUuid(QByteArray &out, const QUuid &uuid);
// Whole numbers as integers, others in their shortest exact form. JSON has no
// NaN or infinity: returns false and writes nothing for them.
bool appendJsonNumber(QByteArray &out, double value);

} // namespace scenovo
