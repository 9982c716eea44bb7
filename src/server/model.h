#pragma once
// The model endpoint: the design model of one description folder as JSON, for the web page's
// model view. Schemas with their attributes and the schemas they nest and combine, services with
// their methods, and HTTP services with the routes that reach those methods; each item names the
// description file it comes from, relative to the description folder.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "dsl/engine/file_reader.h"

namespace vantor::server {

class GenerationController;

// Reads the description folder `drume_dir` as a generation run does and describes its model.
// Throws what the run throws (Error for a folder that does not read).
nlohmann::json DescribeModel(const std::string& drume_dir,
                             const dsl::FileReader& files = dsl::DiskFiles());

// The envelope answering GET /model for the folder drumes_path + drume_name (the headers
// X-Drumes-Path and X-Drume-Name). The folder is read while no run writes: a description file
// generation could otherwise be seen half written.
std::string ModelEnvelope(GenerationController& runs, const std::string& drumes_path,
                          const std::optional<std::string>& drume_name);

}  // namespace vantor::server
