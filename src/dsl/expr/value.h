#pragma once
// Literal values of the model: defaults, enumerations and examples. A Value is immutable and cheap
// to copy (containers are shared). Its alternatives are the value categories that decide whether a
// literal fits a data type: C++ `int` and the narrower integers are the "small" signed category
// (the platform-width integer), int64_t the 64-bit one; likewise for the unsigned integers.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace vantor::dsl::expr {

class Value;
using ValueList = std::vector<Value>;                     // a plain list
using ValueMap = std::vector<std::pair<Value, Value>>;    // a plain map with keys of any kind
using Val = std::map<std::string, Value>;                 // an object literal
using ByteSeq = std::vector<std::uint8_t>;                // a byte sequence
using Timestamp = std::chrono::system_clock::time_point;  // a time stamp

// Literal list container; ToSlice gives plain containers at every level.
struct ArrayVal {
  ValueList items;
  ValueList ToSlice() const;
};

// Literal map container; ToMap gives plain containers at every level.
struct MapVal {
  ValueMap entries;
  ValueMap ToMap() const;
};

class Value {
 public:
  using Storage =
      std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::uint32_t, std::uint64_t,
                   double, std::string, ByteSeq, Timestamp, std::shared_ptr<const ValueList>,
                   std::shared_ptr<const ValueMap>, std::shared_ptr<const Val>,
                   std::shared_ptr<const ArrayVal>, std::shared_ptr<const MapVal>>;

  Value() = default;  // absent
  Value(bool b) : v_(b) {}
  template <typename T,
            typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
  Value(T i) : v_(FromInteger(i)) {}
  Value(float f) : v_(static_cast<double>(f)) {}
  Value(double f) : v_(f) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(ByteSeq b) : v_(std::move(b)) {}
  Value(Timestamp t) : v_(t) {}
  Value(ValueList l) : v_(std::make_shared<const ValueList>(std::move(l))) {}
  Value(ValueMap m) : v_(std::make_shared<const ValueMap>(std::move(m))) {}
  Value(Val m) : v_(std::make_shared<const Val>(std::move(m))) {}
  Value(ArrayVal a) : v_(std::make_shared<const ArrayVal>(std::move(a))) {}
  Value(MapVal m) : v_(std::make_shared<const MapVal>(std::move(m))) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  template <typename T>
  const T* As() const {
    return std::get_if<T>(&v_);
  }
  // The list or map held directly or by a literal container, for walking elements.
  const ValueList* Elements() const;
  const ValueMap* Entries() const;
  const Storage& storage() const { return v_; }

 private:
  template <typename T>
  static Storage FromInteger(T i) {
    if constexpr (std::is_signed_v<T>) {
      if constexpr (sizeof(T) <= sizeof(std::int32_t)) return static_cast<std::int32_t>(i);
      return static_cast<std::int64_t>(i);
    } else {
      if constexpr (sizeof(T) <= sizeof(std::uint32_t)) return static_cast<std::uint32_t>(i);
      return static_cast<std::uint64_t>(i);
    }
  }
  Storage v_;
};

}  // namespace vantor::dsl::expr
