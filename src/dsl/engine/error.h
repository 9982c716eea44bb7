#pragma once
// The two failure kinds of a run. Error: something the user can cause (a bad description file, a
// file-system failure); its message reaches the front end byte for byte. Fault: a defect of the
// program itself (a template that does not parse, a type a generator cannot map); it ends the run
// but never the REST service.
#include <stdexcept>
#include <string>

namespace vantor {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

class Fault : public std::logic_error {
 public:
  explicit Fault(const std::string& message) : std::logic_error(message) {}
};

}  // namespace vantor
