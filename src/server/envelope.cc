#include "server/envelope.h"

namespace vantor::server {
namespace {

// nlohmann::json keeps object keys sorted, which is the order the envelope promises.
std::string Dump(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string ResponseData(const nlohmann::json& data) {
  return Dump({{"code", kOK}, {"msg", "ok"}, {"data", data}});
}

std::string ResponseError(int code, const std::string& message) {
  return Dump({{"code", code}, {"msg", message}});
}

}  // namespace vantor::server
