#include "go_service/service/beego/input.h"

#include "codegen/golang/header.h"
#include "codegen/golang/types.h"
#include "codegen/naming.h"
#include "codegen/template_registry.h"
#include "go_service/dependencies.h"
#include "go_service/files.h"
#include "go_service/input_fields.h"
#include "go_service/names.h"
#include "go_service/type_templates.h"

namespace vantor::go_service::service::beego {
namespace {

// The hook where a project adds its own rules; it adds no error of its own, so a request that
// passes the declared rules is valid.
constexpr char kInputCustomValidFunc[] = R"(
func ({{ .FirstLowerName }} *{{ .FirstUpperName }}) Valid(validation *validation.Validation) {
	// 自定义验证规则：在此调用 validation.SetError 添加错误
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kInputCustomValidFunc, "go/input-custom-valid-func",
    "command or query input: the Valid hook for beego validation's custom rules");

// ValidateCommand or ValidateQuery: the declared rules, then the first error as the answer.
constexpr char kInputValidateFunc[] = R"(
func ({{ .FirstLowerName }} *{{ .FirstUpperName }}) Validate{{ .KindUpper }}() error {
	valid := validation.Validation{}
	b, err := valid.Valid({{ .FirstLowerName }})
	if err != nil {
		return err
	}
	if !b {
		for _, validErr := range valid.Errors {
			return fmt.Errorf("%s  %s", validErr.Key, validErr.Message)
		}
	}
	return nil
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kInputValidateFunc, "go/input-validate-func",
    "command or query input: the Validate method checking the input's valid tags");

}  // namespace

void InputData::LoadFrom(const std::string& kind, const dsl::expr::MethodExpr& method,
                         const dsl::expr::ProjectExpr& project, Arena& arena) {
  Kind = kind;
  const std::string suffix = codegen::CamelCase(kind, true);
  SnakeCaseName = codegen::SnakeCase(method.Name);
  FirstLowerName = method.Name + suffix;
  FirstUpperName = codegen::CamelCase(method.Name, true) + suffix;
  DomainImportPath = go_service::DomainImportPath(project.Repository, "");

  const dsl::expr::Object* fields = InputFields(method, arena);
  auto* tagged = arena.New<dsl::expr::Object>();
  for (const dsl::expr::NamedAttributeExpr& m : *fields) {
    dsl::expr::MetaExpr meta;
    std::vector<std::string> json = {codegen::CamelCase(m.Name, false)};
    if (m.Attribute->IsRequired(m.Name)) {
      // beego's Required refuses a zero number and a false boolean, which are values a client
      // may well send (offset 0, paid false): a plain number or boolean cannot tell a missing
      // field from its zero, so only the other kinds are checked.
      const dsl::DataType* type = m.Attribute->Type;
      const bool scalar = type != nullptr && type->Kind() >= dsl::expr::BooleanKind &&
                          type->Kind() <= dsl::expr::Float64Kind;
      if (!scalar) meta.entries["struct:tag:valid"] = {"Required"};
    } else {
      json.push_back("omitempty");
    }
    meta.entries["struct:tag:json"] = std::move(json);
    tagged->Set(m.Name, WithMeta(arena, m.Attribute, std::move(meta)));
  }
  codegen::NameScope scope;
  dsl::expr::AttributeExpr whole(tagged);
  Def = codegen::golang::GoTypeDef(scope, &whole, false, true, "domain");
}

codegen::File InputFile(const InputData& data, const std::string& parent_module_name) {
  codegen::Record r;
  r.Set("SnakeCaseName", data.SnakeCaseName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("Def", data.Def)
      .Set("KindUpper", codegen::CamelCase(data.Kind, true));
  const codegen::Value value = std::move(r);
  return GoFile(
      "pkg/application/" + parent_module_name + "/" + data.Kind + "/" + data.SnakeCaseName + ".go",
      {codegen::golang::Header(
           data.Kind, data.Kind,
           {codegen::golang::SimpleImport("fmt"), codegen::golang::SimpleImport("time"),
            codegen::golang::SimpleImport(kBeegoValidationPackage),
            codegen::golang::SimpleImport(data.DomainImportPath)}),
       Section("type-struct", kTypeStruct, value),
       Section("input-custom-valid-func", kInputCustomValidFunc, value),
       Section("input-validate-func", kInputValidateFunc, value)});
}

}  // namespace vantor::go_service::service::beego
