/*
 * Produces damaged copies of a valid input for tests that check how a parser copes with broken
 * files. The generator moves on with each call, so results depend on the seed and on the order of
 * calls.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <cstdint>
#include <random>

namespace scenovo::test {

// Seeded, so every run feeds the same damaged inputs: bytes changed, cut,
// repeated or interleaved with pieces of markup.
class Mutator
{
public:
    explicit Mutator(std::uint32_t seed, QByteArrayList tokens = {})
        : m_random(seed)
        , m_tokens(std::move(tokens))
    { }

    QByteArray mutated(QByteArray bytes)
    {
        // One to four edits, each applied to the result of the one before.
        const int edits = 1 + int(below(4));
        for (int e = 0; e < edits; ++e) {
            // The position may equal the size, which lets insertions append; the two cases that
            // overwrite a byte check for it.
            const qsizetype at = below(bytes.size() + 1);
            // The sixth case is drawn only when there are tokens, as it picks one from the list.
            switch (below(m_tokens.isEmpty() ? 5 : 6)) {
            case 0:
                if (at < bytes.size())
                    bytes[at] = char(below(256));
                break;
            case 1:
                if (at < bytes.size())
                    bytes[at] = char(bytes.at(at) ^ (1 << below(8)));
                break;
            case 2:
                bytes.remove(at, 1 + below(16));
                break;
            case 3:
                bytes.insert(at, QByteArray(1 + below(4), char(below(256))));
                break;
            case 4: {
                const QByteArray piece = bytes.mid(below(bytes.size() + 1), 1 + below(64));
                bytes.insert(at, piece.repeated(1 + int(below(3))));
                break;
            }
            default:
                bytes.insert(at, m_tokens.at(below(m_tokens.size())));
                break;
            }
        }
        return bytes;
    }

    // A number in [0, bound); 0 for an empty bound.
    qsizetype below(qsizetype bound) { return bound <= 0 ? 0 : qsizetype(m_random() % std::uint64_t(bound)); }

private:
    std::mt19937 m_random;
    QByteArrayList m_tokens;
};

} // namespace scenovo::test
