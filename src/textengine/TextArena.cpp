/*
 * Allocates the text blocks that chunks share: small ones with malloc, large ones as an anonymous
 * mapping trimmed to 2 MiB alignment, with huge pages asked for or refused. Two free helpers round
 * addresses inward to whole pages, one to drop pages and one to ask for huge pages.
 */
#include "textengine/TextArena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

std::shared_ptr<TextArena> TextArena::Create(std::size_t units, bool hugePages)
{
    std::shared_ptr<TextArena> arena(new TextArena);
    // At least one unit, so malloc is never asked for zero bytes.
    const std::size_t bytes = std::max<std::size_t>(units, 1) * sizeof(char16_t);
    if (bytes >= kHugeThreshold) {
        // Whole huge pages from an anonymous mapping: aligned, and handed
        // back to the kernel in one piece when the last chunk lets go.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        // One extra huge page is mapped so that an aligned stretch of `rounded` bytes fits
        // somewhere inside. For 3 MiB of text, rounded is 4 MiB and 6 MiB is mapped; the lead and
        // tail pieces are unmapped, leaving exactly 4 MiB.
        void* p = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        // Trim the mapping to a 2 MiB boundary so that every page can be huge.
        auto* base = static_cast<char*>(p);
        const auto addr = reinterpret_cast<std::uintptr_t>(base);
        const std::size_t lead = (kHugePage - addr % kHugePage) % kHugePage;
        if (lead)
            munmap(base, lead);
        const std::size_t tail = kHugePage - lead;
        if (tail)
            munmap(base + lead + rounded, tail);
        arena->m_data = reinterpret_cast<char16_t*>(base + lead);
        arena->m_bytes = rounded;
        arena->m_mapped = true;
        if (hugePages)
            arena->m_advised = madvise(base + lead, rounded, MADV_HUGEPAGE) == 0;
        else
            madvise(base + lead, rounded, MADV_NOHUGEPAGE); // a fair comparison
    } else {
        arena->m_data = static_cast<char16_t*>(std::malloc(bytes));
        if (!arena->m_data)
            throw std::bad_alloc();
        arena->m_bytes = bytes;
    }
    // For a mapping this counts the rounded-up bytes, so Capacity can exceed the units asked for.
    arena->m_capacity = arena->m_bytes / sizeof(char16_t);
    return arena;
}

TextArena::~TextArena()
{
    if (m_mapped)
        munmap(m_data, m_bytes);
    else
        std::free(m_data);
}

void ReturnPages(const void* begin, const void* end)
{
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // begin is rounded up and end down, so only whole pages inside the range are dropped. With
    // 4096-byte pages, [5000, 13000) drops only the page at 8192.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) / page * page;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void AdviseHugePages(void* data, std::size_t bytes)
{
    // Below two huge pages, the range might not contain a whole aligned one.
    if (bytes < 2 * TextArena::kHugePage)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first
        = (begin + TextArena::kHugePage - 1) / TextArena::kHugePage * TextArena::kHugePage;
    const std::uintptr_t last = (begin + bytes) / TextArena::kHugePage * TextArena::kHugePage;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
