#pragma once
// The command records of the generation endpoints: which JSON fields each takes, of what kind,
// which are required, which name a folder or file (and so must stay inside it), and the family
// driver command they run.
#include <string>
#include <vector>

#include "run/options.h"

namespace vantor::server {

enum class FieldKind { kText, kList, kBool };

// What a field's value becomes on disk, so that a request cannot point outside the folder it
// names.
enum class PathUse {
  kNone,
  kSegment,          // one file or folder name
  kOptionalSegment,  // the same, or empty
  kPackagePath,      // a "/"-separated path of Go packages (empty allowed)
};

struct Field {
  std::string key;  // JSON key and option key
  FieldKind kind = FieldKind::kText;
  bool required = false;
  PathUse path = PathUse::kNone;
  std::string what = "";  // how messages name it
};

enum class Family { kKorvo, kMavren, kTessik };

struct GenerationRoute {
  std::string path;
  std::string record;  // the command record's name
  Family family;
  std::string command;  // the family driver's command
  std::vector<Field> fields;
  // Code families write under X-Code-Path + X-Drume-Name; the description file family writes
  // into the description folder itself.
  bool WritesCode() const { return family != Family::kMavren; }
};

// The nine generation routes, in the order they are registered.
const std::vector<GenerationRoute>& GenerationRoutes();

// The options of a request body. Keys match the fields' keys whatever their letter case (an exact
// match first); unknown keys are ignored; a value of the wrong JSON type leaves its field empty,
// and a body that is not a JSON object leaves every field empty. Every field gets a value.
run::Options DecodeCommand(const std::vector<Field>& fields, const std::string& body);

// The message of the first required field (in declaration order) that is empty, or "".
std::string ValidateCommand(const std::vector<Field>& fields, const run::Options& options);

// "Name.Required.  Name Can not be empty" for the field or header `name`.
std::string RequiredMessage(const std::string& name);

// The field's name as messages write it: the JSON key with its first letter upper-cased.
std::string FieldName(const std::string& key);

// Throws Error, with the message the command line gives, when a field's value would name a file
// or folder outside the one it belongs in.
void CheckPaths(const std::vector<Field>& fields, const run::Options& options);

}  // namespace vantor::server
