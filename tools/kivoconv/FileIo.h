#pragma once

// Reading an input whole. The name "-" is standard input.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The bytes of one input, in a buffer that is not cleared first.
class InputBytes
{
public:
    std::string_view view() const { return {m_data.get(), m_size}; }

    // Reads the whole input; on failure returns false and error says why.
    bool read(const std::string& name, std::string& error);

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
};

// How messages name an input or output: "standard input" for "-".
std::string DisplayName(const std::string& name, bool input);
