#pragma once
// The two failure kinds of a run. Error: something the user can cause (a bad description file, a
// file-system failure); its message reaches the front end byte for byte. Fault: a defect of the
// program itself (a template that does not parse, a type a generator cannot map); it ends the run
// but never the REST service.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace vantor {

// Where in a description file a problem sits; line and column count from 1.
struct Position {
  std::string file;
  size_t line = 1;
  size_t column = 1;
};

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
  // The position is not part of the message: only `vantor validate` prints it.
  Error(const std::string& message, std::optional<Position> where)
      : std::runtime_error(message), where_(std::move(where)) {}

  const std::optional<Position>& where() const { return where_; }

 private:
  std::optional<Position> where_;
};

class Fault : public std::logic_error {
 public:
  explicit Fault(const std::string& message) : std::logic_error(message) {}
};

}  // namespace vantor
