#pragma once
// The generation routes of the REST service, made from the families' command declarations: each
// route runs one command, and its JSON fields are the command's options the route takes.
#include <string>
#include <vector>

#include "codegen/regeneration.h"
#include "run/command.h"
#include "run/family.h"
#include "run/options.h"

namespace vantor::server {

struct GenerationRoute {
  std::string path;  // the family's prefix and the command's route
  const run::FamilySpec* family = nullptr;
  const run::CommandSpec* command = nullptr;

  // Code families write under X-Code-Path + X-Drume-Name; the description file family writes
  // into the description folder itself.
  bool WritesCode() const { return family->writes_code; }
};

// Every command that has a route, family by family in their order.
const std::vector<GenerationRoute>& GenerationRoutes();

// The answer of GET /help/commands: every generation route with the options it takes (key, kind,
// whether required, how messages name it, the command line's default, the allowed values), so
// that the web page's forms follow the declarations.
std::string CommandsAnswer();

// The options of a request body: the command's options the route takes. Keys match whatever
// their letter case (an exact match first); an absent key or a null value is the empty value, and
// an empty body gives every option the empty value. Every option the route takes gets a value.
// Throws Error, naming what is wrong, for a body that is not JSON or not an object, a key the
// route does not take and a value of another JSON type. The regeneration modes every route takes
// (update, dryRun, diff, check, force: booleans) go into `modes`.
run::Options DecodeCommand(const run::CommandSpec& command, const std::string& body,
                           codegen::Regeneration* modes = nullptr);

// The message of the first option the route requires (in declaration order) that is empty, or "".
std::string ValidateCommand(const run::CommandSpec& command, const run::Options& options);

// "Name.Required.  Name Can not be empty" for the field or header `name`.
std::string RequiredMessage(const std::string& name);

// The field's name as messages write it: the JSON key with its first letter upper-cased.
std::string FieldName(const std::string& key);

// Throws Error, with the message the command line gives, when an option's value would name a
// file or folder outside the one it belongs in.
void CheckPaths(const run::CommandSpec& command, const run::Options& options);

}  // namespace vantor::server
