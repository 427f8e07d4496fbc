#pragma once
// Seeded damage of the kinds stored files really suffer, biased towards the
// places where counts, lengths and versions live: a few random bytes, a file
// cut short, a huge or negative 4-byte count, a string prefix claiming more
// than is there, bytes inserted.
#include <QByteArray>
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

class FileMutator {
public:
    // hotspots: offsets worth hitting; spread: how far past one a hit may land;
    // counts: the 4-byte values written over a count or length.
    FileMutator(unsigned seed, std::vector<qsizetype> hotspots, int spread = 10,
                std::vector<QByteArray> counts = {QByteArray("\xFF\xFF\xFF\xFF", 4), QByteArray("\x00\x00\x00\x80", 4),
                                                  QByteArray("\xFF\xFF\xFF\x7F", 4), QByteArray("\xFE\xFF\xFF\xFF", 4)})
        : m_rng(seed), m_hotspots(std::move(hotspots)), m_spread(spread), m_counts(std::move(counts))
    {
    }

    QByteArray Mutate(QByteArray bytes)
    {
        const qsizetype at = Position(bytes.size());
        switch (Pick(5)) {
        case 0:
            for (int i = 1 + Pick(4); i > 0; --i)
                bytes[Position(bytes.size())] = static_cast<char>(Pick(256));
            break;
        case 1:
            bytes.truncate(at);
            break;
        case 2:
            bytes.replace(at, 4, m_counts[static_cast<size_t>(Pick(static_cast<int>(m_counts.size())))]);
            break;
        case 3:
            bytes[at] = '\xFF';
            break;
        default:
            bytes.insert(at, QByteArray(1 + Pick(16), static_cast<char>(Pick(256))));
            break;
        }
        return bytes;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    qsizetype Position(qsizetype size)
    {
        if (size <= 1)
            return 0;
        qsizetype p = std::uniform_int_distribution<qsizetype>(0, size - 1)(m_rng);
        if (!m_hotspots.empty() && Pick(3) != 0)
            p = m_hotspots[static_cast<size_t>(Pick(static_cast<int>(m_hotspots.size())))] + Pick(m_spread);
        return std::min(p, size - 1);
    }

    std::mt19937 m_rng;
    std::vector<qsizetype> m_hotspots;
    int m_spread;
    std::vector<QByteArray> m_counts;
};
