#pragma once
// Runs work on a thread with a large stack. The model's walks (copies, flattening, type mapping)
// recurse along the schemas a description nests, which may be thousands deep; the stack is only
// reserved, and pages are used only as deep as a run goes.
#include <cstddef>
#include <functional>

namespace vantor::run {

inline constexpr size_t kLargeStackBytes = size_t{1} << 30;

// Calls fn on a new thread with a kLargeStackBytes stack and waits for it; an exception fn throws
// is thrown again here. Falls back to calling fn directly when no such thread can be made.
void RunOnLargeStack(const std::function<void()>& fn);

}  // namespace vantor::run
