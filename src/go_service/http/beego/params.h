#pragma once
// How a controller reads one path or query parameter into its method's input: beego's accessor
// for the type (with its real result count), or the text converted, a failed conversion
// answering an argument error.
#include <string>

#include "dsl/expr/attribute.h"

namespace vantor::go_service::http::beego {

// The Go statements that read the parameter `key` (":name" for a path parameter, "*" for a
// catch-all) of type `att` into `target` (an assignable expression). Statements that fail return
// after answering through `controller.answer`. Throws Error naming the parameter when its type
// cannot travel in a URL (objects, maps, arrays of anything but text).
std::string ReadParam(const std::string& name, const std::string& key,
                      const dsl::expr::AttributeExpr* att, const std::string& target);

// ReadParam for a query parameter, which a request may leave out: it is read only when present,
// so an absent one neither fails the request nor replaces what the body set.
std::string ReadOptionalParam(const std::string& name, const std::string& key,
                              const dsl::expr::AttributeExpr* att, const std::string& target);

// A Go literal of the attribute's type for tests to send or insert: text "test" + the name in
// upper camel case, 1 for integers, 1.5 for floats, true, a date-time text, empty lists and maps.
std::string SampleValue(const std::string& name, const dsl::expr::AttributeExpr* att);
// The sample of a query parameter: a list's is one element.
std::string QuerySampleValue(const std::string& name, const dsl::expr::AttributeExpr* att);

}  // namespace vantor::go_service::http::beego
