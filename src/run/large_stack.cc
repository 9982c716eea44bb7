/*
 * Runs a function on a new pthread with a kLargeStackBytes stack and joins it, carrying any
 * exception back through a Work record; if the thread cannot be set up, the function runs on the
 * caller's stack.
 */
#include "run/large_stack.h"

#include <pthread.h>

#include <exception>

namespace vantor::run {
namespace {

struct Work {
  const std::function<void()>* fn;
  std::exception_ptr error;
};

void* Call(void* arg) {
  auto* work = static_cast<Work*>(arg);
  try {
    (*work->fn)();
  } catch (...) {
    // Rethrown by RunOnLargeStack after the join.
    work->error = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void RunOnLargeStack(const std::function<void()>& fn) {
  Work work{&fn, nullptr};
  pthread_attr_t attr;
  pthread_t thread;
  bool started = pthread_attr_init(&attr) == 0;
  if (started) {
    started = pthread_attr_setstacksize(&attr, kLargeStackBytes) == 0 &&
              pthread_create(&thread, &attr, Call, &work) == 0;
    pthread_attr_destroy(&attr);
  }
  if (!started) {
    fn();
    return;
  }
  pthread_join(thread, nullptr);
  if (work.error) std::rethrow_exception(work.error);
}

}  // namespace vantor::run
