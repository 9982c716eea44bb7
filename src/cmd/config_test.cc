#include "cmd/config.h"

#include <gtest/gtest.h>

namespace vantor::cmd {
namespace {

TEST(ConfigTest, KeysIgnoreCaseAndAnExplicitSetWinsOverTheBoundFlag) {
  std::string flag = "/from/flag/";
  Config c;
  c.Bind("drumesPath", &flag);
  EXPECT_EQ(c.Get("DRUMESPATH"), "/from/flag/");
  flag = "/changed/";
  EXPECT_EQ(c.Get("drumespath"), "/changed/");  // a bound key reads the flag's current value
  c.Set("DrumesPath", "/from/header/");
  EXPECT_EQ(c.Get("drumesPath"), "/from/header/");
  EXPECT_EQ(c.Get("codePath"), "");
}

}  // namespace
}  // namespace vantor::cmd
