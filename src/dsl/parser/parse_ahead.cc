#include "dsl/parser/parse_ahead.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace vantor::dsl::parser {
namespace {

// The YAML reader recurses once per level of nesting; the levels a description file may have
// need far less than this, which is only reserved, whatever the process's stack limit says.
constexpr size_t kHelperStackBytes = size_t{64} << 20;

}  // namespace

ParseAhead::ParseAhead(const FileReader& files, std::vector<std::string> paths, size_t helpers)
    : files_(files) {
  items_.reserve(paths.size());
  for (std::string& path : paths) {
    if (index_.emplace(path, items_.size()).second) {
      items_.emplace_back();
      items_.back().path = std::move(path);
    }
  }
  if (items_.empty()) return;
  helpers = std::clamp<size_t>(helpers, 1, items_.size());
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return;
  if (pthread_attr_setstacksize(&attr, kHelperStackBytes) == 0) {
    for (size_t i = 0; i < helpers; ++i) {
      pthread_t thread;
      // Without a helper the reader parses every file itself, as it would without this.
      if (pthread_create(&thread, &attr, Help, this) != 0) break;
      helpers_.push_back(thread);
    }
  }
  pthread_attr_destroy(&attr);
}

ParseAhead::~ParseAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  for (pthread_t thread : helpers_) pthread_join(thread, nullptr);
}

size_t ParseAhead::HelpersForThisMachine() {
  const size_t cores = std::thread::hardware_concurrency();
  if (cores == 0) return 1;  // not known: most machines have a second core
  return std::min<size_t>(cores - 1, 4);
}

void* ParseAhead::Help(void* self) {
  static_cast<ParseAhead*>(self)->HelpLoop();
  return nullptr;
}

void ParseAhead::HelpLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_ && ParseNext(lock)) {
  }
}

bool ParseAhead::ParseNext(std::unique_lock<std::mutex>& lock) {
  while (next_ < items_.size() && items_[next_].state != State::kQueued) ++next_;
  if (next_ == items_.size()) return false;
  Item& item = items_[next_++];
  item.state = State::kParsing;
  lock.unlock();
  std::optional<DescriptionFile> file;
  std::exception_ptr error;
  try {
    file = ParseDescriptionPath(files_, item.path);
  } catch (...) {
    error = std::current_exception();
  }
  lock.lock();
  item.file = std::move(file);
  item.error = error;
  item.state = State::kDone;
  done_.notify_all();
  return true;
}

bool ParseAhead::Take(const std::string& path, std::optional<DescriptionFile>& out) {
  auto found = index_.find(path);
  if (found == index_.end()) return false;
  Item& item = items_[found->second];
  std::unique_lock<std::mutex> lock(mutex_);
  switch (item.state) {
    case State::kTaken:
      return false;
    case State::kQueued:
      // The reader has caught up with the helpers: parsing it here beats waiting.
      item.state = State::kTaken;
      lock.unlock();
      out = ParseDescriptionPath(files_, path);
      return true;
    case State::kParsing:
    case State::kDone:
      // While a helper finishes this one, the reader parses the next files itself rather than
      // wait: otherwise a reader that is quicker than one parse per file walks in step with a
      // single helper and the second core does nothing.
      while (item.state != State::kDone) {
        if (!ParseNext(lock)) done_.wait(lock, [&] { return item.state == State::kDone; });
      }
      item.state = State::kTaken;
      out = std::move(item.file);
      item.file.reset();
      if (item.error) std::rethrow_exception(std::exchange(item.error, nullptr));
      return true;
  }
  return false;
}

}  // namespace vantor::dsl::parser
