#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace scenovo {

enum class PDFExportError { noArtists, renderFailed, writeFailed };

// The fixed French sentence a window shows for the failure.
QString description(PDFExportError error);

// The bytes of a finished PDF, or the failure that stopped it.
class PDFExportResult
{
public:
    PDFExportResult(QByteArray bytes)
        : m_state(std::move(bytes))
    { }
    PDFExportResult(PDFExportError error)
        : m_state(error)
    { }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Only on success.
    const QByteArray &bytes() const { return std::get<0>(m_state); }
    // Only on failure.
    PDFExportError error() const { return std::get<1>(m_state); }
    QString errorDescription() const { return ok() ? QString() : description(error()); }

private:
    std::variant<QByteArray, PDFExportError> m_state;
};

} // namespace scenovo
