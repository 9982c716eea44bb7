#pragma once
// The JSON envelope every endpoint answers with: "code" 0 with "msg" "ok" and "data" on success,
// 501 for an invalid request, 500 for a failed run. The HTTP status is 200 in all three cases;
// a request refused before any route runs (too large, too slow, no such route) keeps its own
// HTTP status and carries code 501.
#include <nlohmann/json.hpp>
#include <string>

namespace vantor::server {

inline constexpr int kOK = 0;
inline constexpr int kInvalid = 501;
inline constexpr int kFailed = 500;

inline constexpr char kJSONContentType[] = "application/json; charset=utf-8";

// The envelope's text, keys in alphabetical order. Bytes that are not UTF-8 in a message (a path
// named in an error) are replaced, never fatal.
std::string ResponseData(const nlohmann::json& data);
std::string ResponseError(int code, const std::string& message);

}  // namespace vantor::server
