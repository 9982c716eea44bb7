#pragma once
// Column names as go-pg derives them from a model's Go field names.
#include <string>

namespace vantor::go_service::domain::pg {

// go-pg's column of a field: an upper-case letter becomes lower case, with "_" before it when a
// lower-case letter stands before or after it and it is neither first nor last ("UserId" ->
// "user_id", "HTTPServer" -> "http_server", "Id" -> "id").
std::string GoPgColumn(const std::string& field);

// The column of the schema member `name` (its Go field is Goify(name, true)), in double quotes
// for SQL, as it appears inside a Go string literal: \"user_id\".
std::string QuotedColumn(const std::string& name);

}  // namespace vantor::go_service::domain::pg
