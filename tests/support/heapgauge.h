// How much the C++ heap grows while a piece of work runs: the test binary that links
// heapgauge.cpp counts every operator new and delete.
#pragma once

#include <cstddef>
#include <functional>

// The most bytes that operator new held at once while Work ran, beyond what it held before.
std::size_t PeakHeapGrowth(const std::function<void()>& Work);
