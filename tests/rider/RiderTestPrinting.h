#pragma once

#include <QString>

#include <ostream>

// Readable failure messages for the texts the analyser returns.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
