#pragma once
// What a validating read collects. A generation run reads without a report and stops at the first
// problem; `vantor validate` gives the parsers a report, so each problem is recorded with its
// position and the parser carries on with the next file, entry or endpoint. The report also
// gathers what the checks across files need once everything is read.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/error.h"

namespace vantor::dsl {
class Expression;
}  // namespace vantor::dsl

namespace vantor::dsl::parser {

enum class Severity { kError, kWarning };

struct Diagnostic {
  Position where;
  Severity severity;
  std::string message;
};

class ReadReport {
 public:
  // The same problem found twice (an attribute file every parser reads) is kept once.
  void Add(Severity severity, Position where, std::string message);
  // An error at its own position, or at `fallback` when it has none: what failed was skipped.
  void Add(const Error& error, const Position& fallback);

  // Sorted by file, line and column; problems at one position keep the order they were found in.
  std::vector<Diagnostic> Sorted() const;
  bool HasErrors() const;

  // Facts for the checks across files.
  std::unordered_set<std::string> refs_used;                 // base names "ref" looked up
  std::map<std::string, std::vector<std::string>> combines;  // schema -> schemas it combines
  std::map<std::string, Position> schema_files;              // schema -> its "metadata.name"
  std::optional<Position> project_name;                      // project.yaml's "metadata.name"
  std::unordered_set<std::string>
      keys_checked;  // attribute files whose keys were checked (read by many)
  // Where model elements are declared (a schema, service or method by its name, an HTTP service
  // by its "service", an endpoint by its "method", the project's contact by its key), so that a
  // check of the whole model can say where the element it refuses is written.
  std::unordered_map<const Expression*, Position> places;
  std::optional<Position> PlaceOf(const Expression* element) const;
  // Whether a problem made the reader skip part of the folder: the model is then incomplete, and
  // what the generators would refuse of it is not checked.
  bool Skipped() const { return skipped_; }

  // How to read: parse the files of each folder read whole on helper threads while the parsers
  // walk them (see ParseAhead), as a run without a report does.
  bool parse_ahead = true;

 private:
  std::vector<Diagnostic> items_;
  bool skipped_ = false;
  std::set<std::tuple<std::string, size_t, size_t, int, std::string>> seen_;
};

inline const Position& PositionOf(const Position& where) { return where; }

// Runs `read`. Without a report an Error propagates; with one it is recorded (at `fallback`, a
// Position or anything PositionOf places, when it carries no position) and false is returned, so
// the caller skips what failed and goes on. The fallback is worked out only for an error.
template <typename Fallback, typename Read>
bool Attempt(ReadReport* report, const Fallback& fallback, Read&& read) {
  if (report == nullptr) {
    read();
    return true;
  }
  try {
    read();
    return true;
  } catch (const Error& e) {
    report->Add(e, PositionOf(fallback));
    return false;
  }
}

// Runs `read` and returns what it returns; an Error it throws without a position is given `where`
// (the key that led to what failed, where the failing code could not know it).
template <typename Where, typename Read>
decltype(auto) PlaceErrors(const Where& where, Read&& read) {
  try {
    return read();
  } catch (const Error& e) {
    if (e.where()) throw;
    throw Error(e.what(), PositionOf(where));
  }
}

}  // namespace vantor::dsl::parser
