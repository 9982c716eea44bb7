#pragma once
// The Go form of model data types: type definitions, names and references, variables and struct
// tags. Named user types get their Go names from a NameScope, so one generated file names each
// schema once and two schemas that convert to the same name get distinct ones.
//
// A type that cannot be mapped is a defect of the program (the generators only hand over types
// the model can hold) and throws vantor::Fault.
#include <string>

#include "codegen/naming.h"
#include "dsl/expr/attribute.h"

namespace vantor::codegen::golang {

// The Go name of a primitive type ("bool", "int64", "time.Time", "[]byte", "interface{}").
// Throws Fault "cannot compute native Go type for %T" for any other type.
std::string GoNativeTypeName(const dsl::DataType* type);

// The Go type definition of the attribute's type: the native name of a primitive, a slice, a map,
// an inline struct (one field per member, with its description as a comment and its struct tags)
// or the name of a user type. Members of object-like type are pointers; so are primitive members
// other than any and bytes when `ptr` is set. User types are qualified with `pkg` when it is not
// empty, so code outside the package that declares them can refer to them.
std::string GoTypeDef(NameScope& scope, const dsl::expr::AttributeExpr* att, bool ptr,
                      bool use_default, const std::string& pkg = "");

// GoFullTypeName(scope, att, "").
std::string GoTypeName(NameScope& scope, const dsl::expr::AttributeExpr* att);
// The Go type name; user types named through the scope and qualified with `pkg` when not empty.
std::string GoFullTypeName(NameScope& scope, const dsl::expr::AttributeExpr* att,
                           const std::string& pkg);
// The type name, with "*" before it when the type is not a raw struct.
std::string GoTypeRef(NameScope& scope, const dsl::expr::AttributeExpr* att);
std::string GoFullTypeRef(NameScope& scope, const dsl::expr::AttributeExpr* att,
                          const std::string& pkg);
// `var_name`, or "&" + var_name when the type is not a raw struct.
std::string GoVar(const std::string& var_name, const dsl::DataType* type);

// A raw struct is exactly an Object, or a type that is not object-like at all; named object-like
// types (schemas) are used through pointers.
bool IsRawStruct(const dsl::DataType* type);

// The struct tag text of an attribute: its "struct:tag:KEY" meta entries in key order as
// KEY:"v1,v2", joined by spaces, inside " `...`"; empty without such entries. `parent` is unused.
std::string AttributeTags(const dsl::expr::AttributeExpr* parent,
                          const dsl::expr::AttributeExpr* att);

// Goify(name, upper), where the attribute's meta "struct:field:name" (first value) replaces name.
std::string GoifyAtt(const dsl::expr::AttributeExpr* att, const std::string& name, bool upper);

}  // namespace vantor::codegen::golang
