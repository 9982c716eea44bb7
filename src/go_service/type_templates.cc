#include "go_service/type_templates.h"

#include "codegen/template_registry.h"

namespace vantor::go_service {

const char kTypeStruct[] = R"(type {{ .FirstUpperName }} {{ .Def }}
)";
VANTOR_BUILTIN_TEMPLATE(kTypeStruct, "go/type-struct",
                        "Go: a named struct type (command and query inputs, pg and beego models)");

const char kDomainStruct[] = R"({{ comment .Description }}
type {{ .FirstUpperName }} {{ .Def }}
)";
VANTOR_BUILTIN_TEMPLATE(kDomainStruct, "go/domain-struct",
                        "Go: a domain entity's or value object's struct under its description");

}  // namespace vantor::go_service
