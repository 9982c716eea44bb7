#pragma once
// Description files and the values written into them. A value is written plain when YAML reads
// the plain text back as exactly that text; anything else (": " or " #" inside, a leading
// indicator, surrounding blanks, control characters, text YAML would read as a number, boolean or
// null) is written as a double-quoted scalar, so the file reads back with the value given.
#include <string>

#include "codegen/file.h"
#include "codegen/value.h"

namespace vantor::descriptions {

std::string YamlScalar(const std::string& text);

// The template function "yaml": concatenates its text arguments and writes the result with
// YamlScalar, so a value built from pieces ("/{" + name + "Id}") is judged as a whole.
const codegen::FuncMap& YamlFuncs();

// A description file of one section whose template has the function "yaml". It is written only
// when absent: an existing description file is never changed.
codegen::File YamlFile(std::string relative_path, std::string section, const char* source,
                       codegen::Value data);

}  // namespace vantor::descriptions
