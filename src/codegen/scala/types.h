#pragma once
// The Scala form of model data types: native names, type definitions (case class parameter lists
// for objects) and the names of user types. A type that cannot be mapped is a defect of the
// program and throws vantor::Fault.
#include <string>

#include "dsl/expr/attribute.h"

namespace vantor::codegen::scala {

// Boolean, Int, Long, Float, Double, String (also for datetime), Array[Byte] (bytes) or Any.
// Throws Fault "cannot compute native Scala type for %T" for a type that is not primitive.
std::string ScalaNativeTypeName(const dsl::DataType* type);

// The Scala type of the attribute. A required primitive or user type is written plainly and an
// optional one as Option[...]; `force_no_option` writes it plainly and `force_option` (update
// payloads: every field optional) in Option[...]. Arrays give List[...] (Option[List[...]] unless
// required and not forced) with plain elements; maps Map[K,V] or Option[Map[K,V]]. An object
// gives a case class parameter list: "(", one line per member ("\t", name, ": ", type, ","), ")".
// An object nested inside one is named after its member, CamelCase, which is the value object the
// domain model declares for it. `ptr` and `use_default` are accepted for the callers' symmetry
// with the Go mapping and change nothing.
std::string ScalaTypeDef(const dsl::expr::AttributeExpr* att, bool ptr, bool use_default,
                         bool force_no_option, bool force_option);

// The Scala type of a member named `name` as it stands in a parameter list (ScalaTypeDef's rules;
// an inline object is the value object named after the member).
std::string ScalaMemberTypeDef(const dsl::expr::AttributeExpr* att, const std::string& name,
                               bool force_no_option, bool force_option);

// The name of a user type, CamelCase with an upper first letter (in backticks when Scala needs
// them); a composite expression answers with the attribute it wraps.
std::string ScalaTypeName(const dsl::expr::AttributeExpr* att);

// The Scala type for the name of a model type: "array" List[String], "int32"/"int"/"uint"/"uint32"
// Int, "int64"/"uint64" Long, "float32" Float, "float64" Double, "datetime" String, "bytes"
// Array[Byte], any other name CamelCase (a schema order gives Order).
std::string ScalaNativeTypeNameFromAttributeTypeName(const std::string& name);

// The type of a flattened payload member written without Option: as the name table, except that
// arrays and maps carry their element types (List[Int], Map[String, Order]).
std::string ScalaMemberTypeName(const dsl::expr::AttributeExpr* att);

// Whether the attribute's own validation lists any required name.
bool IsRequired(const dsl::expr::AttributeExpr* att);

}  // namespace vantor::codegen::scala
