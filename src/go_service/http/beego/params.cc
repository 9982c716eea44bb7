/*
 * Turns a parameter's DSL type into the Go statements a beego controller runs to read the
 * parameter into a field, and gives Go literals of a type for tests. For each kind, ReadParam
 * picks one of three ways: a beego typed accessor through WithError, a strconv or time parse of
 * the GetString text through Parsed, or a plain text assignment. Both helpers answer an argument
 * error and return when reading fails. ReadOptionalParam guards ReadParam with a presence test,
 * and QuerySampleValue narrows SampleValue to one list element.
 */
#include "go_service/http/beego/params.h"

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "codegen/naming.h"
#include "dsl/expr/types.h"

namespace vantor::go_service::http::beego {
namespace {

namespace expr = dsl::expr;

// A failed read answers an argument error and ends the handler.
std::string OnError() {
  // The text sits inside an if two tabs deep, so its second line carries two tabs; it leaves the
  // handler right after answering.
  return "controller.answer(nil, application.ThrowError(application.ARG_ERROR, err))\n"
         "\t\treturn\n";
}

// Reads with an accessor returning (value, error); `convert` wraps the value ("%" stands for it).
std::string WithError(const std::string& accessor, const std::string& key,
                      const std::string& target, const std::string& convert = "%") {
  // Every call here keeps the default convert, so the value is just v; a convert of "int(%)" would
  // become "int(v)".
  std::string value = convert;
  value.replace(value.find('%'), 1, "v");
  return "\tif v, err := controller." + accessor + "(\"" + key + "\"); err != nil {\n\t\t" +
         OnError() + "\t} else {\n\t\t" + target + " = " + value + "\n\t}\n";
}

// Reads the text and converts it with `parse`, a call returning (value, error) of the text `s`.
std::string Parsed(const std::string& target, const std::string& parse,
                   const std::string& convert = "v") {
  return "\tif v, err := " + parse + "; err != nil {\n\t\t" + OnError() + "\t} else {\n\t\t" +
         target + " = " + convert + "\n\t}\n";
}

}  // namespace

std::string ReadParam(const std::string& name, const std::string& raw_key,
                      const expr::AttributeExpr* att, const std::string& target) {
  const std::string key = codegen::golang::GoStringContent(raw_key);
  // A missing attribute or type is read as text.
  const dsl::DataType* type = att ? att->Type : nullptr;
  const std::string text = "controller.GetString(\"" + key + "\")";
  switch (type ? type->Kind() : expr::StringKind) {
    case expr::StringKind:
      return "\t" + target + " = " + text + "\n";
    case expr::BooleanKind:
      return WithError("GetBool", key, target);
    case expr::IntKind:
      return WithError("GetInt", key, target);
    case expr::Int32Kind:
      return WithError("GetInt32", key, target);
    case expr::Int64Kind:
      return WithError("GetInt64", key, target);
    case expr::UInt32Kind:
      return WithError("GetUint32", key, target);
    case expr::UInt64Kind:
      return WithError("GetUint64", key, target);
    case expr::UIntKind:
      // ParseUint with bit size 0 fits uint and ParseFloat with 32 fits float32, but both return
      // 64-bit values, hence the conversion. Date-times must be RFC 3339 text such as
      // 2024-01-02T03:04:05Z, the form SampleValue sends.
      return Parsed(target, "strconv.ParseUint(" + text + ", 10, 0)", "uint(v)");
    case expr::Float32Kind:
      return Parsed(target, "strconv.ParseFloat(" + text + ", 32)", "float32(v)");
    case expr::Float64Kind:
      return WithError("GetFloat", key, target);
    case expr::DateTimeKind:
      return Parsed(target, "time.Parse(time.RFC3339, " + text + ")");
    case expr::BytesKind:
      return "\t" + target + " = []byte(" + text + ")\n";
    case expr::AnyKind:
      return "\t" + target + " = " + text + "\n";
    case expr::ArrayKind: {
      const auto* array = dynamic_cast<const expr::Array*>(type);
      // Only a list of text has a beego accessor; any other array falls through to the throw.
      if (array && array->ElemType && array->ElemType->Type &&
          array->ElemType->Type->Kind() == expr::StringKind) {
        return "\t" + target + " = controller.GetStrings(\"" + key + "\")\n";
      }
      break;
    }
    default:
      break;
  }
  throw Error("参数 " + name + " 的类型 " + (type ? type->Name() : "") +
              " 无法从URL中读取，无法生成控制器");
}

std::string ReadOptionalParam(const std::string& name, const std::string& key,
                              const expr::AttributeExpr* att, const std::string& target) {
  // An empty value counts as absent, so ?key= leaves the target as the body set it.
  return "\tif controller.GetString(\"" + codegen::golang::GoStringContent(key) +
         "\") != \"\" {\n" + ReadParam(name, key, att, target) + "\t}\n";
}

std::string SampleValue(const std::string& name, const expr::AttributeExpr* att) {
  const dsl::DataType* type = att ? att->Type : nullptr;
  switch (type ? type->Kind() : expr::StringKind) {
    case expr::BooleanKind:
      return "true";
    case expr::IntKind:
    case expr::Int32Kind:
    case expr::Int64Kind:
    case expr::UIntKind:
    case expr::UInt32Kind:
    case expr::UInt64Kind:
      return "1";
    case expr::Float32Kind:
    case expr::Float64Kind:
      return "1.5";
    case expr::DateTimeKind:
      return "\"2024-01-02T03:04:05Z\"";
    case expr::ArrayKind:
      return "[]interface{}{}";
    case expr::ObjectKind:
    case expr::MapKind:
    case expr::SchemaKind:
    case expr::ResultSchemaKind:
      return "map[string]interface{}{}";
    default:
      // Text, bytes, any and every other unlisted kind land here: the name userName gives
      // "testUserName".
      return "\"test" + codegen::CamelCase(name, true) + "\"";
  }
}

std::string QuerySampleValue(const std::string& name, const expr::AttributeExpr* att) {
  // A list travels as the parameter repeated: one element of the list's type.
  if (const auto* array = att ? dynamic_cast<const expr::Array*>(att->Type) : nullptr) {
    // A query list travels as the parameter repeated, so a list of integers samples as 1, not
    // []interface{}{}.
    return SampleValue(name, array->ElemType);
  }
  return SampleValue(name, att);
}

}  // namespace vantor::go_service::http::beego
