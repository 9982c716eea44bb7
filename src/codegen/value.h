#pragma once
// The data a template reads. Generators fill their ...Data records and turn them into Values:
// a Record for record data (reading a field it lacks is an execution error) or a Map for map data
// (an absent key prints "<no value>"). Lists keep their order. A Handle carries a record the
// template language cannot look into (a whole document) to a function that can.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantor::codegen {

class Value;
using List = std::vector<Value>;

// Data only template functions read; templates print it as "<handle>".
class Handle {
 public:
  virtual ~Handle() = default;
};

// Ordered fields of a record; a lookup that finds nothing fails the template.
struct Record {
  std::vector<std::pair<std::string, Value>> fields;
  const Value* Find(const std::string& name) const;
  Record& Set(const std::string& name, Value v);
};

// Map data with text keys; a lookup that finds nothing prints "<no value>".
struct Map {
  std::map<std::string, Value> entries;
};

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, int64_t, std::string,
                               std::shared_ptr<const List>, std::shared_ptr<const Record>,
                               std::shared_ptr<const Map>, std::shared_ptr<const Handle>>;
  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int i) : v_(int64_t{i}) {}
  Value(int64_t i) : v_(i) {}
  Value(size_t i) : v_(static_cast<int64_t>(i)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(List l) : v_(std::make_shared<const List>(std::move(l))) {}
  Value(Record r) : v_(std::make_shared<const Record>(std::move(r))) {}
  Value(Map m) : v_(std::make_shared<const Map>(std::move(m))) {}
  Value(std::shared_ptr<const Handle> h) : v_(std::move(h)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  const bool* AsBool() const { return std::get_if<bool>(&v_); }
  const int64_t* AsInt() const { return std::get_if<int64_t>(&v_); }
  const std::string* AsString() const { return std::get_if<std::string>(&v_); }
  const List* AsList() const;
  const Record* AsRecord() const;
  const Map* AsMap() const;
  // The handle's record when it is a T, else null.
  template <typename T>
  const T* AsHandle() const {
    auto p = std::get_if<std::shared_ptr<const Handle>>(&v_);
    return p ? dynamic_cast<const T*>(p->get()) : nullptr;
  }

  // Template truth: false, 0, "", an empty list or map, and null are false.
  bool Truthy() const;

  const Storage& storage() const { return v_; }

 private:
  Storage v_;
};

inline const List* Value::AsList() const {
  auto p = std::get_if<std::shared_ptr<const List>>(&v_);
  return p ? p->get() : nullptr;
}
inline const Record* Value::AsRecord() const {
  auto p = std::get_if<std::shared_ptr<const Record>>(&v_);
  return p ? p->get() : nullptr;
}
inline const Map* Value::AsMap() const {
  auto p = std::get_if<std::shared_ptr<const Map>>(&v_);
  return p ? p->get() : nullptr;
}

inline const Value* Record::Find(const std::string& name) const {
  for (const auto& [k, v] : fields) {
    if (k == name) return &v;
  }
  return nullptr;
}

inline Record& Record::Set(const std::string& name, Value v) {
  for (auto& [k, old] : fields) {
    if (k == name) {
      old = std::move(v);
      return *this;
    }
  }
  fields.emplace_back(name, std::move(v));
  return *this;
}

inline bool Value::Truthy() const {
  return std::visit(
      [](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return false;
        } else if constexpr (std::is_same_v<T, bool>) {
          return x;
        } else if constexpr (std::is_same_v<T, int64_t>) {
          return x != 0;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return !x.empty();
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const List>>) {
          return !x->empty();
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const Map>>) {
          return !x->entries.empty();
        } else {
          return true;
        }
      },
      v_);
}

// A template function: takes evaluated arguments, returns a value or throws vantor::Error (input
// it cannot take from a user) or vantor::Fault (arguments the program should never pass).
using TemplateFunc = std::function<Value(const List& args)>;
using FuncMap = std::map<std::string, TemplateFunc>;

}  // namespace vantor::codegen
