#pragma once

#include <cstddef>
#include <vector>

// Running totals over a sequence of non-negative counts (a Fenwick tree):
// changing one count, the total of the first n counts, and finding which
// element holds a given running position all take O(log n).
template <typename T> class PrefixSums
{
public:
    PrefixSums() = default;

    // Builds from `count` values, value(i) giving element i, in O(n).
    template <typename ValueOf> void Build(std::size_t count, ValueOf&& value)
    {
        m_tree.assign(count + 1, T {});
        for (std::size_t i = 0; i < count; ++i)
            m_tree[i + 1] = value(i);
        for (std::size_t i = 1; i <= count; ++i) {
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= count)
                m_tree[parent] += m_tree[i];
        }
        m_top = 1;
        while (m_top * 2 <= count)
            m_top *= 2;
    }

    std::size_t Size() const { return m_tree.empty() ? 0 : m_tree.size() - 1; }

    void Add(std::size_t index, T delta)
    {
        for (std::size_t i = index + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] += delta;
    }

    // The total of elements [0, count).
    T Prefix(std::size_t count) const
    {
        T sum {};
        for (std::size_t i = count; i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

    // The largest n with Prefix(n) <= value: the index of the element that
    // running position `value` falls in (Size() when it lies past the end).
    // `*before` receives Prefix(n).
    std::size_t CountNotAbove(T value, T* before = nullptr) const
    {
        std::size_t pos = 0;
        T sum {};
        for (std::size_t step = m_top; step > 0; step /= 2) {
            const std::size_t next = pos + step;
            if (next < m_tree.size() && sum + m_tree[next] <= value) {
                pos = next;
                sum += m_tree[next];
            }
        }
        if (before)
            *before = sum;
        return pos;
    }

private:
    std::vector<T> m_tree; // 1-based
    std::size_t m_top = 0; // highest power of two <= Size()
};
