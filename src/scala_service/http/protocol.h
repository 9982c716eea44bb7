#pragma once
// The protocol classes of the HTTP routes, in <F/>src/main/scala/com/orvane/P[/S]/actor/http/
// protocol/: the request bodies of every method (request/ERequest.scala), their success responses
// (response/EResponse.scala) and the spray-json formats of both (json/EJsonSupport.scala), E being
// the schema the routes answer with.
#include <string>
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::http {

struct RequestFieldData {
  std::string FirstLowerName;  // the flattened member's name as written
  std::string TypeFirstUpperName;
  bool IsOption = false;
};

struct RequestBodyData {
  std::string FirstUpperName;  // M
  std::vector<RequestFieldData> FieldDatas;
};

struct RequestData {
  std::vector<std::string> ProjectImports;  // what the file names from other packages
  std::string FirstUpperName;               // E
  std::string PackName;
  std::string RelativePath;
  std::vector<RequestBodyData> RequestBodyDatas;

  // Throws Error naming the method when a payload is not an object.
  void LoadFrom(dsl::expr::RootExpr& root, const dsl::expr::SchemaExpr& schema,
                const dsl::expr::ServiceExpr& service, const common::Layout& layout);
};

codegen::File RequestFile(const RequestData& data);

struct ResponseMethodData {
  std::string FirstUpperName;  // M
  std::string FirstLowerName;  // m
  bool IsList = false;
};

struct SuccessResponseData {
  std::vector<std::string> ProjectImports;  // what the file names from other packages
  std::string FirstUpperName;               // E
  std::string FirstLowerName;               // e
  std::string PackName;
  std::string RelativePath;
  std::vector<ResponseMethodData> MethodDatas;

  void LoadFrom(const dsl::expr::SchemaExpr& schema, const dsl::expr::ServiceExpr& service,
                const common::Layout& layout);
};

codegen::File SuccessResponseFile(const SuccessResponseData& data);

struct JsonMessageProtocolData {
  std::string FirstUpperName;  // M
  std::string FirstLowerName;  // m
  bool IsList = false;
  int ParameterCount = 0;  // fields of M's request body
};

struct JsonValueObjectData {
  std::string FirstUpperName;  // the member's name in upper camel case
  std::string FirstLowerName;  // the member's name as written
  std::string FormatName;      // the implicit value's name: FirstLowerName + "Format"
  int ParameterCount = 0;
};

struct SprayJsonSupportData {
  std::vector<std::string> ProjectImports;  // what the file names from other packages
  std::string FirstUpperName;               // E
  std::string FirstLowerName;               // e
  std::string PackName;
  std::string RelativePath;
  int EntityParameterCount = 0;
  std::vector<JsonMessageProtocolData> MessageProtocolDatas;
  std::vector<JsonValueObjectData> ValueObjects;

  // Throws Error when the schema is not an object or a payload is not one.
  void LoadFrom(dsl::expr::RootExpr& root, const dsl::expr::SchemaExpr& schema,
                const dsl::expr::ServiceExpr& service, const common::Layout& layout);
};

codegen::File SprayJsonSupportFile(const SprayJsonSupportData& data);

}  // namespace vantor::scala_service::http
