#pragma once

// An output string written through a cursor that the converting loops keep
// in local variables: a store through an unsigned char pointer may change
// any object, so a cursor kept in an object would be read back from memory
// after every byte written.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

struct OutCursor
{
    unsigned char* p;
    unsigned char* end;

    // Stores four bytes and keeps the first `count` of them.
    void put4(std::uint32_t bytes, std::size_t count)
    {
        std::memcpy(p, &bytes, 4);
        p += count;
    }
    void put8(const unsigned char* bytes)
    {
        std::memcpy(p, bytes, 8);
        p += 8;
    }
};

class ByteOutput
{
public:
    // The most bytes written between two calls of room().
    static constexpr std::size_t Step = 8;

    explicit ByteOutput(std::size_t expected)
        : m_s(expected + Step, '\0')
    { }
    OutCursor start() { return {data(), data() + m_s.size()}; }
    // A cursor with room for at least Step more bytes.
    OutCursor room(OutCursor at)
    {
        if (std::size_t(at.end - at.p) >= Step)
            return at;
        const std::size_t used = std::size_t(at.p - data());
        m_s.resize(2 * m_s.size());
        return {data() + used, data() + m_s.size()};
    }
    std::string take(OutCursor at)
    {
        m_s.resize(std::size_t(at.p - data()));
        return std::move(m_s);
    }

private:
    unsigned char* data() { return reinterpret_cast<unsigned char*>(m_s.data()); }
    std::string m_s;
};
