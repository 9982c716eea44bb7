/*
 * Collects the diagnostics of a validating read, drops exact repeats and sorts them by position on
 * request.
 */
#include "dsl/parser/read_report.h"

#include <algorithm>
#include <tuple>

namespace vantor::dsl::parser {

void ReadReport::Add(Severity severity, Position where, std::string message) {
  auto key =
      std::make_tuple(where.file, where.line, where.column, static_cast<int>(severity), message);
  // A repeat has the same file, line, column, severity and message; the set refuses its insertion,
  // so it is dropped.
  if (!seen_.insert(std::move(key)).second) return;
  items_.push_back({std::move(where), severity, std::move(message)});
}

void ReadReport::Add(const Error& error, const Position& fallback) {
  // Set before the duplicate check, so a repeated error still marks the read as skipped.
  skipped_ = true;
  Add(Severity::kError, error.where().value_or(fallback), error.what());
}

std::vector<Diagnostic> ReadReport::Sorted() const {
  std::vector<Diagnostic> out = items_;
  // The stable sort keeps problems found at one position in the order they were added.
  std::stable_sort(out.begin(), out.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return std::tie(a.where.file, a.where.line, a.where.column) <
           std::tie(b.where.file, b.where.line, b.where.column);
  });
  return out;
}

std::optional<Position> ReadReport::PlaceOf(const Expression* element) const {
  auto it = places.find(element);
  if (it == places.end()) return std::nullopt;
  return it->second;
}

bool ReadReport::HasErrors() const {
  return std::any_of(items_.begin(), items_.end(),
                     [](const Diagnostic& d) { return d.severity == Severity::kError; });
}

}  // namespace vantor::dsl::parser
