/*
 * Defines and registers the two shared struct templates under their registry names with a short
 * description each. Both take FirstUpperName and Def, and the domain template also takes
 * Description.
 */
#include "go_service/type_templates.h"

#include "codegen/template_registry.h"

namespace vantor::go_service {

// The newline inside the raw string ends the section with a line break.
const char kTypeStruct[] = R"(type {{ .FirstUpperName }} {{ .Def }}
)";
VANTOR_BUILTIN_TEMPLATE(kTypeStruct, "go/type-struct",
                        "a named Go struct: a command or query input, a go-pg or beego ORM model");

// The description is passed through comment and placed on the line above the type.
const char kDomainStruct[] = R"({{ comment .Description }}
type {{ .FirstUpperName }} {{ .Def }}
)";
VANTOR_BUILTIN_TEMPLATE(
    kDomainStruct, "go/domain-struct",
    "domain model: an entity's or value object's struct, under its description comment");

}  // namespace vantor::go_service
