// Chunks of a file mapped into memory, with a guard against the file being cut short meanwhile.
#include "formats/filewindows.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#if defined(__linux__)
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__linux__)
namespace {

// A mapped chunk a bus error may fall in. A page of a mapped file that the file no longer has
// (it was cut short since) raises SIGBUS when it is read; the handler below maps a page of
// zeros in its place and marks the chunk, so that the reading goes on to its end and is then
// let go. Several files may be read at once (the batch report): each holds a place of its own.
struct GuardedChunk {
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> cutShort{false};
    std::atomic<bool> taken{false};
};
constexpr int kGuardedChunks = 64;
GuardedChunk g_chunks[kGuardedChunks];
struct sigaction g_before; // what SIGBUS did before the guard was set
std::mutex g_guardMutex;
long g_pageBytes = 0;

void onBusError(int signal, siginfo_t *info, void *context)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (GuardedChunk &chunk : g_chunks) {
        if (at < chunk.begin.load(std::memory_order_acquire) ||
            at >= chunk.end.load(std::memory_order_acquire))
            continue;
        void *page = reinterpret_cast<void *>(at & ~uintptr_t(g_pageBytes - 1));
        if (mmap(page, size_t(g_pageBytes), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                 0) != MAP_FAILED) {
            chunk.cutShort.store(true, std::memory_order_release);
            return; // the read is made again, of zeros
        }
    }
    // Not a chunk's: as before the guard.
    if (g_before.sa_flags & SA_SIGINFO) {
        g_before.sa_sigaction(signal, info, context);
    } else if (g_before.sa_handler != SIG_DFL && g_before.sa_handler != SIG_IGN) {
        g_before.sa_handler(signal);
    } else {
        ::signal(SIGBUS, SIG_DFL); // the read faults again, and the program stops as it would
    }
}

// Sets the guard (again, should something else have set its own since), and takes a place for
// a chunk; -1 when none is free.
int takeGuardedChunk()
{
    std::lock_guard<std::mutex> lock(g_guardMutex);
    struct sigaction now;
    if (sigaction(SIGBUS, nullptr, &now) != 0)
        return -1;
    if (!(now.sa_flags & SA_SIGINFO) || now.sa_sigaction != onBusError) {
        g_pageBytes = sysconf(_SC_PAGESIZE);
        struct sigaction guard;
        std::memset(&guard, 0, sizeof guard);
        guard.sa_sigaction = onBusError;
        guard.sa_flags = SA_SIGINFO;
        sigemptyset(&guard.sa_mask);
        g_before = now;
        if (sigaction(SIGBUS, &guard, nullptr) != 0)
            return -1;
    }
    for (int i = 0; i < kGuardedChunks; ++i) {
        bool free = false;
        if (g_chunks[i].taken.compare_exchange_strong(free, true)) {
            g_chunks[i].cutShort.store(false);
            return i;
        }
    }
    return -1;
}

} // namespace
#endif

FileWindows::FileWindows(QFile &file)
    : m_file(file), m_size(uint64_t(std::max<qint64>(file.size(), 0)))
{
#if defined(__linux__)
    if (file.handle() >= 0)
        m_guard = takeGuardedChunk();
#endif
    if (m_guard < 0)
        readByCopies();
}

void FileWindows::readByCopies()
{
#if defined(__linux__)
    if (m_guard >= 0)
        g_chunks[m_guard].taken.store(false);
#endif
    m_guard = -1;
    m_copied = CopiedWindows(DeviceByteSource(m_file));
}

FileWindows::~FileWindows()
{
    unmap();
#if defined(__linux__)
    if (m_guard >= 0)
        g_chunks[m_guard].taken.store(false);
#endif
}

void FileWindows::unmap()
{
#if defined(__linux__)
    if (!m_mapped)
        return;
    g_chunks[m_guard].end.store(0, std::memory_order_release);
    g_chunks[m_guard].begin.store(0, std::memory_order_release);
    munmap(m_mapped, m_mappedBytes);
    m_mapped = nullptr;
    m_mappedBytes = 0;
#endif
}

std::optional<std::string_view> FileWindows::window(uint64_t from, size_t size)
{
    if (m_guard < 0)
        return m_copied(from, size);
#if defined(__linux__)
    unmap();
    const uint64_t end = std::min(from + size, m_size);
    if (from >= end)
        return std::string_view();
    const uint64_t mapFrom = from & ~uint64_t(g_pageBytes - 1);
    const size_t bytes = size_t(end - mapFrom);
    // MAP_POPULATE: the pages come in one call rather than a fault each.
    void *pages =
        mmap(nullptr, bytes, PROT_READ, MAP_SHARED | MAP_POPULATE, m_file.handle(), off_t(mapFrom));
    if (pages == MAP_FAILED) {
        if (from == 0 && !m_mappedOnce) { // a file system that maps no files
            readByCopies();
            return m_copied(from, size);
        }
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    m_mappedOnce = true;
    m_mapped = static_cast<char *>(pages);
    m_mappedBytes = bytes;
    g_chunks[m_guard].begin.store(uintptr_t(m_mapped), std::memory_order_release);
    g_chunks[m_guard].end.store(uintptr_t(m_mapped + bytes), std::memory_order_release);
    return std::string_view(m_mapped + (from - mapFrom), size_t(end - from));
#else
    return std::nullopt;
#endif
}

TextWindows FileWindows::windows()
{
    return [this](uint64_t from, size_t size) { return window(from, size); };
}

bool FileWindows::cutShort() const
{
#if defined(__linux__)
    return m_guard >= 0 && g_chunks[m_guard].cutShort.load(std::memory_order_acquire);
#else
    return false;
#endif
}
