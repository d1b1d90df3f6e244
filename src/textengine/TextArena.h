#pragma once

#include <cstddef>
#include <memory>

// One large block of UTF-16 text that many chunks point into. Big blocks
// are aligned to 2 MiB and offered to the kernel for transparent huge
// pages: touching fresh memory a 4 KiB page at a time is what makes reading
// a big file slow, and a 2 MiB page costs one fault instead of 512.
class TextArena
{
public:
    // Room for `units` UTF-16 code units. Blocks of at least kHugeThreshold
    // bytes ask for huge pages unless `hugePages` is false.
    static std::shared_ptr<TextArena> Create(std::size_t units, bool hugePages = true);
    ~TextArena();
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    char16_t* Data() { return m_data; }
    const char16_t* Data() const { return m_data; }
    std::size_t Capacity() const { return m_capacity; }
    // Whether the kernel was asked for huge pages for this block.
    bool HugePagesAdvised() const { return m_advised; }

    static constexpr std::size_t kHugePage = std::size_t(2) << 20;
    static constexpr std::size_t kHugeThreshold = kHugePage;

private:
    TextArena() = default;

    char16_t* m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_bytes = 0;
    bool m_mapped = false;
    bool m_advised = false;
};

// Gives the memory of the whole pages inside [begin, end) back to the
// system. What was there reads as zeros afterwards: only for memory whose
// contents are done with but which stays allocated a while longer.
void ReturnPages(const void* begin, const void* end);

// Offers the whole 2 MiB pages inside [data, data + bytes) of fresh memory
// to the kernel for huge pages, before anything is written there.
void AdviseHugePages(void* data, std::size_t bytes);
