#pragma once
// The member names of one object (a schema, a method's payload or result, an endpoint's params or
// body) as they are read. A name given twice would be merged into one member without a word, and
// two names that become one identifier of a generated language ("a-b" and "a.b" are both the Go
// field AB) would declare it twice; both are refused, naming the two.
#include <string>
#include <unordered_map>

#include "dsl/parser/doc_node.h"

namespace vantor::dsl::parser {

class MemberNames {
 public:
  // The name the list entry `entry` gives. Error placed at the entry when an earlier entry gave
  // the same name, or one that becomes the same identifier.
  void Add(const std::string& name, const DocNode& entry);
  // A name the schema `schema` brings in through the combines entry `at`: it replaces a member of
  // the same name, but must not become the identifier of another. Error placed at `at`.
  void Combine(const std::string& name, const std::string& schema, const DocNode& at);

 private:
  struct Origin {
    std::string name;
    std::string where;  // "\"metadata.attributes[0]\" (line 4)" or "schema \"address\""
  };
  // Error at `at` (`what` says how it names `name`) when `name` becomes an identifier another
  // name became; otherwise records the name's identifiers as coming from `where`.
  void Claim(const std::string& name, const std::string& where, const DocNode& at,
             const std::string& what);

  std::unordered_map<std::string, Origin> names_;        // by the name as written
  std::unordered_map<std::string, Origin> identifiers_;  // by language and identifier
};

}  // namespace vantor::dsl::parser
