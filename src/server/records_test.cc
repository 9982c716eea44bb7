#include "server/records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "families/families.h"
#include "server/web_assets.h"

namespace vantor::server {
namespace {

// The REST contract: its nine paths, each running the sub-command a user would run by hand.
TEST(RecordsTest, EveryRouteRunsTheSubCommandOfItsFamily) {
  std::map<std::string, std::string> routes;
  for (const GenerationRoute& route : GenerationRoutes()) {
    const run::CommandSpec* found =
        run::FindCommand(*route.family->commands, route.command->command);
    EXPECT_EQ(found, route.command) << route.path;
    EXPECT_FALSE(route.command->record.empty()) << route.path;
    EXPECT_TRUE(routes.emplace(route.path, route.command->name).second) << route.path;
  }
  EXPECT_EQ(routes, (std::map<std::string, std::string>{
                        {"/drume-dsl/api", "drume-dsl-api"},
                        {"/drume-dsl/attribute", "drume-dsl-attribute"},
                        {"/drume-dsl/schema", "drume-dsl-schema"},
                        {"/drume-dsl/service", "drume-dsl-service"},
                        {"/korvo/api/http", "http"},
                        {"/korvo/domain", "domain"},
                        {"/korvo/project", "go-project"},
                        {"/korvo/service", "service"},
                        {"/tessik/openapi", "openapi"},
                    }));
}

// Every option a route takes has a flag as well, of the same key, so that a request and the
// command line it stands for mean the same thing.
TEST(RecordsTest, EveryRouteOptionIsAlsoAFlag) {
  for (const GenerationRoute& route : GenerationRoutes()) {
    for (const run::OptionSpec& o : route.command->options) {
      if (o.rest == run::RestUse::kNone) continue;
      EXPECT_FALSE(o.flag.empty()) << route.path << " " << o.key;
      EXPECT_TRUE(o.store) << route.path << " " << o.key;
    }
  }
}

// The page's forms name routes and fields; each must be a route and one of its options, or the
// page would send what the server ignores.
TEST(RecordsTest, EveryFormFieldOfThePageIsAnOptionOfItsRoute) {
  std::string_view app;
  for (const WebAsset& asset : WebAssets()) {
    if (asset.name == "app.js") app = asset.bytes;
  }
  ASSERT_FALSE(app.empty());
  const std::string text(app.substr(0, app.find("\n];\n")));
  const std::regex token(R"(path: '([^']+)'|\{key: '([A-Za-z]+)')");
  const GenerationRoute* route = nullptr;
  std::set<std::string> forms;
  int fields = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), token);
       it != std::sregex_iterator(); ++it) {
    if ((*it)[1].matched) {
      route = nullptr;
      for (const GenerationRoute& r : GenerationRoutes()) {
        if (r.path == (*it)[1].str()) route = &r;
      }
      ASSERT_NE(route, nullptr) << "no route " << (*it)[1].str();
      forms.insert(route->path);
      continue;
    }
    ASSERT_NE(route, nullptr) << "a field before any form";
    const run::OptionSpec* option = route->command->FindOption((*it)[2].str());
    EXPECT_TRUE(option != nullptr && option->rest != run::RestUse::kNone)
        << route->path << " has no option " << (*it)[2].str();
    ++fields;
  }
  EXPECT_EQ(forms.size(), GenerationRoutes().size());
  EXPECT_GT(fields, 0);
}

}  // namespace
}  // namespace vantor::server
