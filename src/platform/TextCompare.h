#pragma once

#include <QString>
#include <QStringList>

namespace scenovo {

// Texts of the records compare under Unicode canonical equivalence, so a
// precomposed "é" equals "e" + combining acute.
bool canonicallyEqual(const QString &a, const QString &b);
bool canonicallyEqual(const QStringList &a, const QStringList &b);
size_t canonicalHash(const QString &text, size_t seed = 0);
size_t canonicalHash(const QStringList &list, size_t seed = 0);

} // namespace scenovo
