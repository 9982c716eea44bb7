/*
 * Tests GenerationController with stub drivers passed to its constructor, so no family actually
 * runs. One test throws each kind of value from the first run. It checks that the answer is a 500
 * carrying the message, and that a second run on the same controller still succeeds. The other
 * test checks that the driver receives inputs built from the headers and options decoded from the
 * body.
 */
#include "server/generation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/error.h"

namespace vantor::server {
namespace {

// Throws logic_error when no route has the path, so a renamed route fails the test instead of
// running on a wrong route.
const GenerationRoute& Route(const std::string& path) {
  for (const GenerationRoute& r : GenerationRoutes()) {
    if (r.path == path) return r;
  }
  throw std::logic_error("no route " + path);
}

// Aggregate order is drumes_path, drume_name, code_path.
const RequestHeaders kHeaders{"/drumes/", "shop", "/code/"};

// Whatever a run throws is answered with its message, and the next run is not kept waiting: the
// lock goes with the failed run.
TEST(GenerationControllerTest, FailuresOfARunAnswer500AndReleaseTheLock) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    std::string message;
  } cases[] = {
      {"a user error", [] { throw Error("找不到服务"); }, "找不到服务"},
      {"a program fault", [] { throw Fault("cannot compute native Go type for map"); },
       "cannot compute native Go type for map"},
      {"any other exception", [] { throw std::runtime_error("disk on fire"); }, "disk on fire"},
      {"something that is not an exception", [] { throw 42; }, "生成失败：未知错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    GenerationController controller([&](const GenerationRoute&, const run::Inputs&,
                                        const run::Options&) -> std::vector<std::string> {
      // Only the first call throws; the second Generate succeeding shows the non-recursive mutex
      // was released after the failure.
      if (calls++ == 0) c.fail();
      return {"/code/shop/document/openapi/swagger.yaml"};
    });
    const GenerationRoute& openapi = Route("/tessik/openapi");
    // The expected text is built with nlohmann's dump, so its key order matches the envelope's.
    EXPECT_EQ(controller.Generate(openapi, kHeaders, R"({"version":"v2"})"),
              nlohmann::json({{"code", 500}, {"msg", c.message}}).dump());
    // The stub records no outcomes into the Regeneration, so "changes" is empty and the status is
    // 0.
    EXPECT_EQ(
        controller.Generate(openapi, kHeaders, R"({"version":"v2"})"),
        R"({"code":0,"data":{"changes":[],"filePaths":["/code/shop/document/openapi/swagger.yaml"],"status":0},"msg":"ok"})");
  }
}

TEST(GenerationControllerTest, TheDriverGetsTheHeadersAndTheDecodedOptions) {
  run::Inputs seen;
  run::Options options;
  GenerationController controller([&](const GenerationRoute&, const run::Inputs& in,
                                      const run::Options& o) -> std::vector<std::string> {
    seen = in;
    options = o;
    return {};
  });
  // "SCHEMANAME" reaches schemaName through the case-insensitive key match, and a null list
  // decodes as empty.
  EXPECT_EQ(controller.Generate(
                Route("/drume-dsl/schema"), kHeaders,
                R"({"SCHEMANAME":"product","attributeRefs":["a"],"attributeNames":null})"),
            R"({"code":0,"data":{"changes":[],"filePaths":[],"status":0},"msg":"ok"})");
  EXPECT_EQ(seen.DrumeDir(), "/drumes/shop");
  EXPECT_EQ(run::OptString(options, "schemaName"), "product");
  EXPECT_EQ(run::OptList(options, "attributeRefs"), std::vector<std::string>{"a"});
  EXPECT_TRUE(run::OptList(options, "attributeNames").empty()) << "null is not given";
  // Every option the route exposes gets an entry, absent ones included, so the count equals the
  // schema command's exposed options.
  EXPECT_EQ(options.size(), 4u);
}

}  // namespace
}  // namespace vantor::server
