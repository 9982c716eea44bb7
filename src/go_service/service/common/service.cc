/*
 * Generates one service's application file: a field-less struct, one method per service method,
 * and a constructor. LoadFrom turns each method into a methodData through MethodDataOf.
 * MethodDataOf checks that the method type is command or query and flags the method by name as one
 * of the five entity verbs. For create it builds the entity literal through CreateLines; for
 * update, remove and get it resolves the id field. ToValue turns the data into the record the
 * three templates read, and ServiceFile writes them under the imports the method bodies need. A
 * description that cannot yield compiling code stops generation with an Error.
 */
#include "go_service/service/common/service.h"

#include "base/error.h"
#include "codegen/golang/header.h"
#include "codegen/golang/naming.h"
#include "codegen/golang/types.h"
#include "codegen/naming.h"
#include "codegen/template_registry.h"
#include "go_service/files.h"
#include "go_service/input_fields.h"
#include "go_service/names.h"

namespace vantor::go_service::service::common {
namespace {

namespace expr = dsl::expr;

// The domain package the service's entity and repository live in (pkg/domain).
constexpr char kDomain[] = "domain";

// The struct has no fields, so every generated method works only from its context and input
// argument.
constexpr char kServiceStruct[] = R"({{ comment .Description }}
type {{ .FirstUpperName }}Service struct {
}
)";
VANTOR_BUILTIN_TEMPLATE(kServiceStruct, "go/service-struct",
                        "application service: the service's struct under its description comment");

// Each body validates its input and runs in a transaction that is rolled back unless committed.
// The transaction is bound to the caller's context (the request's), so a deadline or a client
// that went away reaches the database.
constexpr char kServiceMethods[] = R"(
{{- range .MethodDatas }}
{{- $p := .ParameterName }}

{{ comment .Description }}
func ({{ $.FirstLowerName }}Service *{{ $.FirstUpperName }}Service) {{ .MethodFirstUpperName }}(ctx context.Context, {{ .ParameterDef }}) ({{ .ReturnDef }}) {
	if err := {{ $p }}.Validate{{ .MethodTypeFirstUpperName }}(); err != nil {
		return nil, application.ThrowError(application.ARG_ERROR, err)
	}
	transactionContext, err := factory.CreateTransactionContext(nil)
	if err != nil {
		return nil, application.ThrowError(application.TRANSACTION_ERROR, err)
	}
	if err := application.StartTransaction(ctx, transactionContext); err != nil {
		return nil, application.ThrowError(application.TRANSACTION_ERROR, err)
	}
	defer func() {
		transactionContext.RollbackTransaction()
	}()
{{- if or .IsCreate .IsUpdate .IsRemove .IsGet .IsList }}
	var {{ $.FirstLowerName }}Repository domain.{{ $.FirstUpperName }}Repository
	if value, err := factory.Create{{ $.FirstUpperName }}Repository(map[string]interface{}{
		"transactionContext": transactionContext,
	}); err != nil {
		return nil, application.ThrowError(application.INTERNAL_SERVER_ERROR, err)
	} else {
		{{ $.FirstLowerName }}Repository = value
	}
{{- end }}
{{- if .IsCreate }}
	new{{ $.FirstUpperName }} := &domain.{{ $.FirstUpperName }}{
{{- range .CreateFields }}
		{{ . }}
{{- end }}
	}
	{{ $.VarName }}, err := {{ $.FirstLowerName }}Repository.Save(new{{ $.FirstUpperName }})
	if err != nil {
		return nil, application.ThrowError(application.INTERNAL_SERVER_ERROR, err)
	}
	if err := transactionContext.CommitTransaction(); err != nil {
		return nil, application.ThrowError(application.TRANSACTION_ERROR, err)
	}
	return {{ $.VarName }}, nil
{{- else if or .IsUpdate .IsRemove .IsGet }}
	{{ $.VarName }}, err := {{ $.FirstLowerName }}Repository.FindOne(map[string]interface{}{"{{ $.FirstLowerName }}Id": {{ $p }}.{{ .IdField }}})
	if err != nil {
		return nil, application.ThrowError(application.INTERNAL_SERVER_ERROR, err)
	}
	if {{ $.VarName }} == nil {
		return nil, application.ThrowError(application.RES_NO_FIND_ERROR, fmt.Sprintf("%v", {{ $p }}.{{ .IdField }}))
	}
{{- if .IsUpdate }}
	if err := {{ $.VarName }}.Update(tool_funs.SimpleStructToMap({{ $p }})); err != nil {
		return nil, application.ThrowError(application.BUSINESS_ERROR, err)
	}
	if {{ $.VarName }}, err = {{ $.FirstLowerName }}Repository.Save({{ $.VarName }}); err != nil {
		return nil, application.ThrowError(application.INTERNAL_SERVER_ERROR, err)
	}
{{- else if .IsRemove }}
	if {{ $.VarName }}, err = {{ $.FirstLowerName }}Repository.Remove({{ $.VarName }}); err != nil {
		return nil, application.ThrowError(application.INTERNAL_SERVER_ERROR, err)
	}
{{- end }}
	if err := transactionContext.CommitTransaction(); err != nil {
		return nil, application.ThrowError(application.TRANSACTION_ERROR, err)
	}
	return {{ $.VarName }}, nil
{{- else if .IsList }}
	count, {{ $.FirstLowerName }}s, err := {{ $.FirstLowerName }}Repository.Find(tool_funs.SimpleStructToMap({{ $p }}))
	if err != nil {
		return nil, application.ThrowError(application.INTERNAL_SERVER_ERROR, err)
	}
	if err := transactionContext.CommitTransaction(); err != nil {
		return nil, application.ThrowError(application.TRANSACTION_ERROR, err)
	}
	return map[string]interface{}{
		"count": count,
		"{{ $.FirstLowerName }}s": {{ $.FirstLowerName }}s,
	}, nil
{{- else }}
	if err := transactionContext.CommitTransaction(); err != nil {
		return nil, application.ThrowError(application.TRANSACTION_ERROR, err)
	}
	return nil, nil
{{- end }}
}
{{- end }}
)";
// The template's branches follow the flags. Create saves a literal built from CreateFields.
// Update, remove and get first find the entity by IdField and answer RES_NO_FIND_ERROR when it is
// nil. List returns the count and matches in a map. Any other method only commits and returns nil.
VANTOR_BUILTIN_TEMPLATE(kServiceMethods, "go/service-methods",
                        "application service: one method per service method, run in a transaction");

// The constructor accepts options but reads none, since the struct has nothing to set.
constexpr char kServiceNewFunc[] = R"(
func New{{ .FirstUpperName }}Service(options map[string]interface{}) *{{ .FirstUpperName }}Service {
	new{{ .FirstUpperName }}Service := &{{ .FirstUpperName }}Service{
	}
	return new{{ .FirstUpperName }}Service
}
)";
VANTOR_BUILTIN_TEMPLATE(kServiceNewFunc, "go/service-new-func",
                        "application service: the New...Service constructor");

// The Go type of a struct field of `att`, domain types qualified: what the field and the value
// assigned to it must both be.
std::string FieldType(codegen::NameScope& scope, const expr::AttributeExpr* att) {
  // The star is added unless IsRawStruct says the type is a raw struct, so comparing two results
  // also compares whether both are pointers.
  return (codegen::golang::IsRawStruct(att->Type) ? "" : "*") +
         codegen::golang::GoTypeDef(scope, att, false, true, kDomain);
}

// A missing attribute or a missing type counts as not a schema, so callers can pass the result of
// any lookup, nil included.
bool IsSchema(const expr::AttributeExpr* att) {
  return att && att->Type && att->Type->Kind() == expr::SchemaKind;
}

// The entity literal's field lines: every member of the payload that the entity has, from the
// input field of the same innermost name; a nested schema becomes a literal of its own, so the
// flattened input values reach the entity's nested members.
void CreateLines(codegen::NameScope& scope, const expr::Object& payload, const expr::Object& entity,
                 const expr::Object& inputs, const std::string& param, const std::string& method,
                 std::vector<std::string>& out) {
  // The walk goes over the payload, not the entity, so entity members without a payload
  // counterpart are left out of the literal and take Go's zero value.
  for (const expr::NamedAttributeExpr& m : payload) {
    const expr::AttributeExpr* target = entity.Attribute(m.Name);
    if (target == nullptr) continue;  // an input the entity does not keep
    const std::string field = codegen::golang::GoifyAtt(target, m.Name, true);
    const expr::Object* nested =
        IsSchema(m.Attribute) ? expr::AsObject(m.Attribute->Type) : nullptr;
    // Recursion happens only when both the payload member and the entity member are schemas;
    // otherwise the member is treated as a leaf and must pass the type check below.
    if (nested != nullptr && IsSchema(target)) {
      std::vector<std::string> inner;
      // The inner lines read from the same flattened inputs and parameter, because the input
      // struct has no nesting; a nested member is read from the parameter's top-level field of its
      // innermost name.
      CreateLines(scope, *nested, *expr::AsObject(target->Type), inputs, param, method, inner);
      std::string literal =
          "&" + std::string(kDomain) + "." + codegen::golang::GoTypeName(scope, target) + "{\n";
      for (const std::string& line : inner) literal += line + "\n";
      out.push_back(field + ": " + literal + "},");
      continue;
    }
    const expr::AttributeExpr* input = inputs.Attribute(m.Name);
    // The input must exist and have exactly the entity member's Go type, pointer or not, because
    // the line assigns it without conversion. A missing or mismatched input throws here instead of
    // emitting a literal that would not compile.
    if (input == nullptr || FieldType(scope, input) != FieldType(scope, target)) {
      throw Error("方法 " + method + " 的payload属性 " + m.Name +
                  " 与实体的同名属性类型不同，无法生成创建代码");
    }
    // The left side takes the entity member's name through GoifyAtt, and the right side takes the
    // input struct's field named after the payload member.
    out.push_back(field + ": " + param + "." + codegen::golang::Goify(m.Name, true) + ",");
  }
}

// The keys must match the names the templates use, such as .IdField, .CreateFields and .VarName,
// because the templates look values up by these strings. CreateFields becomes a list so the
// template can range over its lines.
codegen::Value ToValue(const ServiceData& data) {
  codegen::List methods;
  for (const methodData& m : data.MethodDatas) {
    codegen::List create;
    for (const std::string& line : m.CreateFields) create.emplace_back(line);
    codegen::Record r;
    r.Set("MethodFirstLowerName", m.MethodFirstLowerName)
        .Set("MethodFirstUpperName", m.MethodFirstUpperName)
        .Set("MethodTypeFirstUpperName", m.MethodTypeFirstUpperName)
        .Set("ParameterName", m.ParameterName)
        .Set("ParameterDef", m.ParameterDef)
        .Set("ReturnDef", m.ReturnDef)
        .Set("Description", m.Description)
        .Set("IsCreate", m.IsCreate)
        .Set("IsUpdate", m.IsUpdate)
        .Set("IsRemove", m.IsRemove)
        .Set("IsGet", m.IsGet)
        .Set("IsList", m.IsList)
        .Set("CreateFields", std::move(create))
        .Set("IdField", m.IdField);
    methods.emplace_back(std::move(r));
  }
  codegen::Record r;
  r.Set("ParentModuleName", data.ParentModuleName)
      .Set("SnakeCaseName", data.SnakeCaseName)
      .Set("ProjectRepository", data.ProjectRepository)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("VarName", data.VarName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("Description", data.Description)
      .Set("MethodDatas", std::move(methods));
  return r;
}

}  // namespace

// A name matches when it is one of the five verbs followed by the service name in upper camel
// case. For service order, createOrder and listOrder match, while createorder and order do not.
bool IsEntityMethod(const expr::ServiceExpr& service, const expr::MethodExpr& method) {
  const std::string entity = codegen::CamelCase(service.Name, true);
  for (const char* verb : {"create", "update", "remove", "get", "list"}) {
    if (method.Name == verb + entity) return true;
  }
  return false;
}

methodData MethodDataOf(const expr::ServiceExpr& service, const expr::MethodExpr& method,
                        const expr::SchemaExpr* entity) {
  // Only these two types are accepted because the parameter type lives in the command or query
  // package that ServiceFile imports.
  if (method.Type != "command" && method.Type != "query") {
    throw Error("服务 " + service.Name + " 的方法 " + method.Name + " 的类型 \"" + method.Type +
                "\" 既不是command也不是query，无法生成应用服务");
  }
  const std::string service_upper = codegen::CamelCase(service.Name, true);
  methodData m;
  const std::string type_upper = codegen::CamelCase(method.Type, true);
  m.MethodFirstLowerName = method.Name;
  m.MethodFirstUpperName = codegen::CamelCase(method.Name, true);
  m.MethodTypeFirstUpperName = type_upper;
  // For example, method createOrder of type command gives the parameter createOrderCommand of type
  // *command.CreateOrderCommand, which is the name InputData gives the input struct.
  m.ParameterName = method.Name + type_upper;
  m.ParameterDef = m.ParameterName + " *" + method.Type + "." + m.MethodFirstUpperName + type_upper;
  // The return shape is the same for every method, which lets every template branch return nil
  // together with its error.
  m.ReturnDef = "interface{}, error";
  m.Description = method.Description;
  // At most one flag is true, because each compares the name to a different verb prefix; the
  // template's if-chain relies on this.
  m.IsCreate = method.Name == "create" + service_upper;
  m.IsUpdate = method.Name == "update" + service_upper;
  m.IsRemove = method.Name == "remove" + service_upper;
  m.IsGet = method.Name == "get" + service_upper;
  m.IsList = method.Name == "list" + service_upper;
  // Methods outside the five verbs need no entity, so a service with only such methods loads even
  // when no entity schema exists.
  if (IsEntityMethod(service, method)) {
    if (entity == nullptr) {
      throw Error("服务 " + service.Name + " 的方法 " + method.Name + " 需要名为 " + service.Name +
                  " 的schema作为实体，但描述中没有");
    }
    // The arena owns the flattened inputs only for this call; everything kept afterwards is copied
    // into the strings of methodData.
    Arena arena;
    const expr::Object* inputs = InputFields(method, arena);
    if (m.IsCreate) {
      codegen::NameScope scope;
      const expr::Object* payload = expr::AsObject(method.Payload->Type);
      // A payload whose type is not an object produces no lines, and the generated literal is then
      // empty.
      if (payload != nullptr) {
        CreateLines(scope, *payload, SchemaObject(*entity), *inputs, m.ParameterName, method.Name,
                    m.CreateFields);
      }
    } else if (!m.IsList) {
      // For service order the input must be orderId, which matches the key the template's FindOne
      // uses: the lower name followed by Id.
      const std::string id = service.Name + "Id";
      if (inputs->Attribute(id) == nullptr) {
        throw Error("服务 " + service.Name + " 的方法 " + method.Name + " 的payload缺少属性 " + id +
                    "，无法按编号查找实体");
      }
      m.IdField = codegen::golang::Goify(id, true);
    }
  }
  return m;
}

// MethodDatas is cleared before the loop, so reloading a ServiceData does not keep methods from a
// previous service.
void ServiceData::LoadFrom(const expr::ServiceExpr& service, const expr::ProjectExpr& project,
                           const std::string& parent_module_name, const expr::SchemaExpr* entity) {
  ParentModuleName = parent_module_name;
  SnakeCaseName = codegen::SnakeCase(service.Name);
  ProjectRepository = project.Repository;
  FirstLowerName = service.Name;
  VarName = NameFormsOf(service.Name).VarName;
  FirstUpperName = codegen::CamelCase(service.Name, true);
  Description = service.Description;
  MethodDatas.clear();
  // Methods keep the description's order, which is the order they appear in the generated file.
  for (const expr::MethodExpr* method : service.Methods) {
    MethodDatas.push_back(MethodDataOf(service, *method, entity));
  }
}

// For module sales and service order the file is pkg/application/sales/service/order.go. The
// imports cover the template's needs: context for ctx, fmt for the not-found message, tool_funs
// for SimpleStructToMap, and factory and domain for the transaction and repository.
codegen::File ServiceFile(const ServiceData& data, const Settings& settings) {
  const codegen::Value value = ToValue(data);
  const std::string app = data.ProjectRepository + "/pkg/application/" + data.ParentModuleName;
  return GoFile(
      "pkg/application/" + data.ParentModuleName + "/service/" + data.SnakeCaseName + ".go",
      {codegen::golang::Header(
           "service", "service",
           {codegen::golang::SimpleImport("context"), codegen::golang::SimpleImport("fmt"),
            codegen::golang::SimpleImport(settings.support_library + "/core/application"),
            codegen::golang::SimpleImport(settings.support_library + "/utils/tool_funs"),
            codegen::golang::SimpleImport(app + "/command"),
            codegen::golang::SimpleImport(app + "/query"),
            codegen::golang::SimpleImport(data.ProjectRepository + "/pkg/application/factory"),
            codegen::golang::SimpleImport(data.ProjectRepository + "/pkg/domain")}),
       Section("service-struct", kServiceStruct, value),
       Section("service-methods", kServiceMethods, value),
       Section("service-new-func", kServiceNewFunc, value)});
}

}  // namespace vantor::go_service::service::common
