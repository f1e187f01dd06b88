/*
 * Writes a message as one UTF-8 line to stderr and flushes it at once.
 */
#include "platform/Diagnostics.h"

#include <cstdio>

namespace scenovo {

void logDiagnostic(const QString &message)
{
    const QByteArray line = QByteArrayLiteral("[KVX] ") + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace scenovo
