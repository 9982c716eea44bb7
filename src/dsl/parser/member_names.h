#pragma once
// The member names of one object (a schema, a method's payload or result, an endpoint's params or
// body) as they are read. A name given twice would be merged into one member without a word, and
// two names that become one identifier of a generated language ("a-b" and "a.b" are both the Go
// field AB) would declare it twice; both are refused, naming the two.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dsl/parser/doc_node.h"

namespace vantor::dsl::parser {

// The identifiers member names become in generated code, worked out once per name of a reading:
// the same few names (id, name, items) stand in most objects.
class IdentifierForms {
 public:
  // The Go field of a struct, and the Scala type of a value object.
  const std::array<std::string, 2>& Of(const std::string& name);

 private:
  std::unordered_map<std::string, std::array<std::string, 2>> forms_;
};

class MemberNames {
 public:
  explicit MemberNames(IdentifierForms& forms) : forms_(forms) {}

  // The name the list entry `entry` gives. Error placed at the entry when an earlier entry gave
  // the same name, or one that becomes the same identifier.
  void Add(const std::string& name, const DocNode& entry);
  // A name the schema `schema` brings in through the combines entry `at`: it replaces a member of
  // the same name, but must not become the identifier of another. Error placed at `at`.
  void Combine(const std::string& name, const std::string& schema, const DocNode& at);

 private:
  struct Origin {
    std::string name;
    std::string path;  // of the entry, or the schema that brought the name in
    size_t line = 0;   // of the entry; 0 for a schema
  };
  // Error at `at` (`what()` says how it names `name`) when `name` becomes an identifier another
  // name became; otherwise records the name as coming from `origin`.
  void Claim(const std::string& name, Origin origin, const DocNode& at,
             const std::function<std::string()>& what);
  std::string Where(const Origin& origin) const;

  IdentifierForms& forms_;
  std::vector<Origin> origins_;
  std::unordered_map<std::string, size_t> names_;           // the origin of a name as written
  std::unordered_map<std::string, size_t> identifiers_[2];  // by language, as IdentifierForms
};

}  // namespace vantor::dsl::parser
