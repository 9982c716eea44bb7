#pragma once
// How the generated behaviours refer to and build the entity of a service, so that every file
// agrees: the id the messages carry (svc + "Id", typed as the payloads type it), the entity's own
// id member, the import of the domain model, and the case class built from the members a
// message or request carries.
#include <map>
#include <string>
#include <vector>

#include "dsl/expr/root.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::common {

// The Scala type of the member svc + "Id" in the service's flattened payloads, the first that
// has one; "String" when none does (the id is then a generated UUID).
std::string IdType(dsl::expr::RootExpr& root, const dsl::expr::ServiceExpr& service);

// The type of a member of a flattened payload, as its parameter list writes it: with
// `all_optional` (update payloads) every member but the id `id` is an Option.
std::string FlatMemberType(const dsl::expr::NamedAttributeExpr& member, bool all_optional,
                           const std::string& id);
// `type` without its outer Option[...].
std::string PlainType(const std::string& type);
// The parameter list of a flattened payload: "(", one line "\tname: Type," per member, ")".
std::string FlatDef(const dsl::expr::Object& flat, bool all_optional, const std::string& id);

// A new id of type `id_type` as a Scala expression (a UUID's text, or a positive number).
std::string NewIdExpression(const std::string& id_type);

// The zero value of a Scala type as an expression ("", 0, false, List.empty, None, ...); a user
// type has none and gives "".
std::string ZeroValue(const std::string& type);

// The member of the entity that holds its id: svc + "Id" when the schema has one, else "id",
// else "".
std::string EntityIdMember(const dsl::expr::Object& entity, const std::string& svc);

// An expression of type String for the entity's id read from `value` (an expression of the
// entity's type); "" when the entity has no id member.
std::string EntityIdText(const dsl::expr::Object& entity, const std::string& svc,
                         const std::string& value);

// The import that brings the domain model of schema `schema` (entity, value objects, events).
std::string DomainImport(const Layout& layout, const std::string& schema);

// A value available to build an entity from: a Scala expression and its type.
struct Given {
  std::string Expression;
  std::string Type;
};

// `expression` of type `from` as a value of type `to`: itself, in Some(...), or out of its
// Option with the zero value; "" when neither fits.
std::string Adapt(const std::string& expression, const std::string& from, const std::string& to);

// The entity case class `type` built with named arguments from `given` (by member name): each
// member takes the given value of its name, a value object is built from the given values of
// its members (None when it is optional and none is given), and anything else is None or its
// type's zero value. Arguments are put on lines of their own indented by `indent`.
std::string EntityConstruction(const std::string& type, const dsl::expr::Object& entity,
                               const std::map<std::string, Given>& given,
                               const std::string& indent);

// The lines of the domain model's update method body for the parameters `params` (names and
// their plain types): each changes the entity member of its name, or the member of a value object
// of the entity; parameters the entity does not hold are left out. `updated` is the variable.
std::vector<std::string> UpdateLines(const dsl::expr::Object& entity,
                                     const std::vector<std::pair<std::string, std::string>>& params,
                                     const std::string& updated);

}  // namespace vantor::scala_service::common
