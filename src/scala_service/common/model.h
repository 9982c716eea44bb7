#pragma once
// What the Scala generators need from the model, found or refused with a message that names what
// is missing and lists what there is; and the check that every name they write can be Scala.
#include <string>

#include "dsl/expr/root.h"
#include "dsl/expr/schema.h"

namespace vantor::scala_service::common {

// The schema named `name`; throws Error
// ("找不到名为…的schema，无法生成<what>；描述中的schema有：…").
const dsl::expr::SchemaExpr& FindSchema(const dsl::expr::RootExpr& root, const std::string& name,
                                        const std::string& what);
// The service named `name`; throws Error likewise.
const dsl::expr::ServiceExpr& FindService(const dsl::expr::RootExpr& root, const std::string& name,
                                          const std::string& what);
// The object of the schema's attribute (a Fault naming the schema when it is not an object).
const dsl::expr::Object& SchemaObject(const dsl::expr::SchemaExpr& schema, const std::string& what);
// The description of the schema's attribute.
std::string SchemaDescription(const dsl::expr::SchemaExpr& schema);

// The method's payload flattened to its innermost members (a new object of the root's arena);
// a Fault naming the method when the payload is not an object.
dsl::expr::Object* FlatPayload(dsl::expr::RootExpr& root, const dsl::expr::MethodExpr& method);

// The method type in upper camel case: "Command", "Query".
std::string MethodTypeName(const dsl::expr::MethodExpr& method);

// Service, schema and method names are joined with other words in the generated code: each must
// be a word (codegen::scala::RequireWord). Throws Error naming the first that is not.
void CheckServiceNames(const dsl::expr::ServiceExpr& service);
void CheckSchemaName(const dsl::expr::SchemaExpr& schema);
// The schema's name and its member names (CheckSchemaName, CheckMemberNames), as every generator
// writing a class of the schema checks them; `what` names that class in a Fault.
void CheckSchema(const dsl::expr::SchemaExpr& schema, const std::string& what);
// Every member name reachable from `object` (through arrays, maps and user types, each visited
// once) must stand in backticks if not plainly (RequireQuotable), and its CamelCase form, which
// names value objects and types, too; `where` says whose members they are.
void CheckMemberNames(const dsl::expr::Object& object, const std::string& where);

}  // namespace vantor::scala_service::common
