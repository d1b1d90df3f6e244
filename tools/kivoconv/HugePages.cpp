// The allocation functions of the kivoconv program. A whole file passes
// through a few big buffers, and the first touch of each 4 KB page of them
// is a page fault: on a 50 MB file the faults took about as long as the
// conversion itself. Blocks from 4 MB up are offered to the kernel for
// 2 MB pages instead, which takes the faults down about five hundred times.
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t HugeFrom = std::size_t(4) << 20;
constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;

void* Allocate(std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    if (n >= HugeFrom) {
        // The whole 2 MB pages inside the block; a refusal changes nothing.
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t begin = (at + HugePage - 1) & ~(HugePage - 1);
        const std::uintptr_t end = (at + n) & ~(HugePage - 1);
        if (end > begin)
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
    return p;
}

} // namespace

void* operator new(std::size_t n)
{
    return Allocate(n);
}
void* operator new[](std::size_t n)
{
    return Allocate(n);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
