#pragma once

// An output string written through a raw cursor: room is made for a few
// bytes at a time, and each character is stored with one unaligned write.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

class ByteOutput
{
public:
    explicit ByteOutput(std::size_t expected) { grow(expected + 16); }

    // Room for at least `bytes` more bytes (at most 16).
    void reserve(std::size_t bytes)
    {
        if (std::size_t(m_end - m_p) < bytes)
            grow(2 * m_s.size());
    }
    // Stores four bytes and keeps the first `count` of them.
    void put4(std::uint32_t bytes, std::size_t count)
    {
        std::memcpy(m_p, &bytes, 4);
        m_p += count;
    }
    void put8(const unsigned char* bytes)
    {
        std::memcpy(m_p, bytes, 8);
        m_p += 8;
    }
    std::string take()
    {
        m_s.resize(used());
        return std::move(m_s);
    }

private:
    std::size_t used() const { return std::size_t(m_p - data()); }
    unsigned char* data() { return reinterpret_cast<unsigned char*>(m_s.data()); }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(m_s.data()); }
    void grow(std::size_t size)
    {
        const std::size_t at = m_p ? used() : 0;
        m_s.resize(size);
        m_p = data() + at;
        m_end = data() + m_s.size();
    }

    std::string m_s;
    unsigned char* m_p = nullptr;
    unsigned char* m_end = nullptr;
};
