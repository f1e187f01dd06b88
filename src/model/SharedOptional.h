#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>

#include <optional>
#include <type_traits>
#include <utility>

namespace scenovo {

// An optional value held out of line and shared between copies (written on
// change): one pointer when absent. For the record fields that are absent
// far more often than not, where std::optional<T> would carry a whole T in
// every record of a large festival. Reads like std::optional<T> and converts
// to and from it.
template<class T> class SharedOptional
{
public:
    using value_type = T;

    SharedOptional() = default;
    SharedOptional(std::nullopt_t) { }
    SharedOptional(const T &value)
        : m_node(new Node {value})
    { }
    SharedOptional(T &&value)
        : m_node(new Node {std::move(value)})
    { }
    template<class U>
    requires(
        !std::is_same_v<std::remove_cvref_t<U>,
            T> && !std::is_same_v<std::remove_cvref_t<U>, SharedOptional> && !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> && !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>> && std::is_constructible_v<T, U &&>)
        SharedOptional(U &&value)
        : m_node(new Node {T(std::forward<U>(value))})
    { }
    SharedOptional(const std::optional<T> &value)
    {
        if (value)
            m_node = new Node {*value};
    }
    SharedOptional(std::optional<T> &&value)
    {
        if (value)
            m_node = new Node {std::move(*value)};
    }

    operator std::optional<T>() const { return has_value() ? std::optional<T>(m_node->value) : std::nullopt; }

    bool has_value() const { return bool(m_node); }
    explicit operator bool() const { return has_value(); }

    const T &operator*() const { return m_node->value; }
    const T *operator->() const { return &m_node->value; }
    T &operator*() { return mutableValue(); }
    T *operator->() { return &mutableValue(); }
    const T &value() const
    {
        if (!m_node)
            throw std::bad_optional_access();
        return m_node->value;
    }
    template<class U> T value_or(U &&fallback) const { return m_node ? m_node->value : T(std::forward<U>(fallback)); }

    void reset() { m_node.reset(); }
    template<class... Args> T &emplace(Args &&...args)
    {
        m_node = new Node {T(std::forward<Args>(args)...)};
        return m_node->value;
    }

    // Both hold the same storage: equal without looking at the values.
    bool sharesWith(const SharedOptional &other) const { return m_node.data() == other.m_node.data(); }

    friend bool operator==(const SharedOptional &a, const SharedOptional &b)
    {
        if (a.sharesWith(b))
            return true;
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const SharedOptional &a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const SharedOptional &a, const std::optional<T> &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const SharedOptional &a, const T &b) { return a.has_value() && *a == b; }

private:
    struct Node : QSharedData
    {
        explicit Node(T v)
            : value(std::move(v))
        { }
        Node(const Node &other)
            : QSharedData(other)
            , value(other.value)
        { }
        T value;
    };

    T &mutableValue()
    {
        m_node.detach();
        return m_node->value;
    }

    QExplicitlySharedDataPointer<Node> m_node;
};

} // namespace scenovo
