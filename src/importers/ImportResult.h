#pragma once

#include "model/Artist.h"

#include <QList>
#include <QString>

#include <concepts>
#include <utility>
#include <variant>

namespace scenovo {

// What every planning import hands to the store's import merge.
struct ImportedArtists
{
    QList<Artist> artists; // in row order, fresh ids, no day
    int ignoredRowCount = 0;
};

template<typename E, typename... Errors> inline constexpr bool isOneOf = (std::same_as<E, Errors> || ...);

// The artists of an import, or the one failure that stopped it. Each error
// enumeration has a description(E) overload giving its fixed French text.
template<typename... Errors> class ImportResult
{
public:
    using Error = std::variant<Errors...>;

    ImportResult(ImportedArtists value)
        : m_state(std::move(value))
    { }

    template<typename E>
    requires isOneOf<E, Errors...> ImportResult(E error)
        : m_state(Error(error))
    { }

    // A narrower result passes its failure through unchanged.
    template<typename... Others>
    requires(isOneOf<Others, Errors...> &&...) ImportResult(const ImportResult<Others...> &other)
    {
        if (other.ok())
            m_state = other.value();
        else
            std::visit([this](auto error) { m_state = Error(error); }, other.failure());
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const ImportedArtists &value() const { return std::get<0>(m_state); }
    ImportedArtists &value() { return std::get<0>(m_state); }
    const ImportedArtists *operator->() const { return &value(); }
    ImportedArtists *operator->() { return &value(); }

    // Only on failure.
    const Error &failure() const { return std::get<1>(m_state); }

    template<typename E>
    requires isOneOf<E, Errors...>
    bool failedWith(E error) const
    {
        return !ok() && std::holds_alternative<E>(failure()) && std::get<E>(failure()) == error;
    }

    // The text the window shows in its alert; empty on success.
    QString errorDescription() const
    {
        if (ok())
            return {};
        return std::visit([](auto error) { return description(error); }, failure());
    }

private:
    std::variant<ImportedArtists, Error> m_state;
};

} // namespace scenovo
