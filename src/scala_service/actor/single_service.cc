#include "scala_service/actor/single_service.h"

#include "codegen/naming.h"
#include "codegen/scala/types.h"
#include "scala_service/common/model.h"

namespace vantor::scala_service::actor {
namespace {

namespace expr = dsl::expr;

constexpr char kApplication[] = "actor.behaviors.application";

}  // namespace

void SingleServiceData::LoadFrom(expr::RootExpr& root, const expr::MethodExpr& method,
                                 const common::Layout& layout, const std::string& parent_module) {
  FirstUpperName = codegen::CamelCase(method.Name, true);
  FirstLowerName = method.Name;
  EntityFirstLowerName = method.Service ? method.Service->Name : "";
  EntityFirstUpperName = codegen::CamelCase(EntityFirstLowerName, true);
  SingleServiceType = common::MethodTypeName(method);
  IsCommand = method.Type == "command";
  IsCreate = method.Name == "create" + EntityFirstUpperName;
  IsUpdate = method.Name == "update" + EntityFirstUpperName;
  IsRemove = method.Name == "remove" + EntityFirstUpperName;
  IsGet = method.Name == "get" + EntityFirstUpperName;
  IsList = method.Name == "list" + EntityFirstUpperName;
  PackName = ApplicationPackage(layout, parent_module);
  RelativePath = ApplicationPath(layout, parent_module, FirstUpperName + "Behavior.scala");

  // An update names only what changes: every field of its payload is optional.
  expr::Object* flat = common::FlatPayload(root, method);
  expr::AttributeExpr payload(flat);
  PayloadDef = codegen::scala::ScalaTypeDef(&payload, false, true, false, IsUpdate);
  PayloadDatas.clear();
  for (const expr::NamedAttributeExpr& member : *flat) {
    const std::string def =
        codegen::scala::ScalaTypeDef(member.Attribute, false, true, false, IsUpdate);
    PayloadDatas.push_back({member.Name, def.rfind("Option[", 0) == 0,
                            member.Name == EntityFirstLowerName + "Id",
                            member.Name == "createTime"});
  }
}

codegen::Record SingleServiceData::ToRecord() const {
  codegen::List payload;
  for (const PayloadData& p : PayloadDatas) {
    payload.emplace_back(codegen::Record()
                             .Set("FirstLowerName", p.FirstLowerName)
                             .Set("IsOption", p.IsOption)
                             .Set("IsEntityId", p.IsEntityId)
                             .Set("IsCreateTime", p.IsCreateTime));
  }
  codegen::Record record;
  record.Set("FirstUpperName", FirstUpperName)
      .Set("FirstLowerName", FirstLowerName)
      .Set("EntityFirstUpperName", EntityFirstUpperName)
      .Set("EntityFirstLowerName", EntityFirstLowerName)
      .Set("PackName", PackName)
      .Set("RelativePath", RelativePath)
      .Set("SingleServiceType", SingleServiceType)
      .Set("IsCommand", IsCommand)
      .Set("IsCreate", IsCreate)
      .Set("IsUpdate", IsUpdate)
      .Set("IsRemove", IsRemove)
      .Set("IsGet", IsGet)
      .Set("IsList", IsList)
      .Set("PayloadDef", PayloadDef)
      .Set("PayloadDatas", std::move(payload));
  return record;
}

std::string ApplicationPackage(const common::Layout& layout, const std::string& parent_module) {
  return layout.Package(common::WithModule(kApplication, parent_module));
}

std::string ApplicationPath(const common::Layout& layout, const std::string& parent_module,
                            const std::string& name) {
  return layout.Path(common::WithModule(kApplication, parent_module), name);
}

}  // namespace vantor::scala_service::actor
