#pragma once
// Owns every record of one run. Records point at each other with plain pointers (the model is a
// graph with shared nodes and cycles); all of them die together with the arena.
#include <memory>
#include <utility>
#include <vector>

namespace vantor {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  template <typename T, typename... Args>
  T* New(Args&&... args) {
    auto owned = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
    T* raw = &owned->value;
    items_.push_back(std::move(owned));
    return raw;
  }

  size_t size() const { return items_.size(); }

 private:
  struct Base {
    virtual ~Base() = default;
  };
  template <typename T>
  struct Holder : Base {
    template <typename... Args>
    explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };
  std::vector<std::unique_ptr<Base>> items_;
};

}  // namespace vantor
