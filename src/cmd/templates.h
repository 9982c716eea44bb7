#pragma once
// `vantor templates`: the built-in section templates, a folder of overrides exported from them,
// and the check of such a folder against a newer vantor.
#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

namespace vantor::cmd {

class Cli;

// The stamp an export writes beside the templates, and the folder of the texts it exported.
inline constexpr char kTemplatesStamp[] = "vantor-templates.json";
inline constexpr char kTemplatesBase[] = ".base";

// Adds `templates` with list, show, export and check to the command line.
void AddTemplatesCommand(Cli& cli);

// Each returns the exit status; errors a user can mend throw vantor::Error.
int ListTemplates(std::ostream& out);
int ShowTemplate(const std::string& name, std::ostream& out);
int ExportTemplates(const std::string& dir, std::ostream& out);
int CheckTemplates(const std::string& dir, std::ostream& out);

}  // namespace vantor::cmd
