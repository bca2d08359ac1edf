// Replaces the global operator new and delete of the test binary to count the bytes they hold.
#include "heapgauge.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> Live{0};
std::atomic<std::size_t> Peak{0};

// Each block starts with its size, in a header that keeps the rest aligned.
constexpr std::size_t Header = alignof(std::max_align_t);

void* Allocate(std::size_t Size) {
  auto* block = static_cast<char*>(std::malloc(Header + Size));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = Size;
  const std::size_t live = Live.fetch_add(Size) + Size;
  std::size_t peak = Peak.load();
  while (live > peak && !Peak.compare_exchange_weak(peak, live)) {
  }
  return block + Header;
}

void Release(void* Pointer) noexcept {
  if (!Pointer) return;
  char* block = static_cast<char*>(Pointer) - Header;
  Live.fetch_sub(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

} // namespace

void* operator new(std::size_t Size) {
  return Allocate(Size);
}
void* operator new[](std::size_t Size) {
  return Allocate(Size);
}
// The run-time library's own nothrow forms need not call the plain ones (a sanitizer's do not).
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(Size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(Size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* Pointer, const std::nothrow_t&) noexcept {
  Release(Pointer);
}
void operator delete[](void* Pointer, const std::nothrow_t&) noexcept {
  Release(Pointer);
}
void operator delete(void* Pointer) noexcept {
  Release(Pointer);
}
void operator delete[](void* Pointer) noexcept {
  Release(Pointer);
}
void operator delete(void* Pointer, std::size_t) noexcept {
  Release(Pointer);
}
void operator delete[](void* Pointer, std::size_t) noexcept {
  Release(Pointer);
}

std::size_t PeakHeapGrowth(const std::function<void()>& Work) {
  const std::size_t before = Live.load();
  Peak.store(before);
  Work();
  return Peak.load() - before;
}
