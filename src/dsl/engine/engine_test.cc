/*
 * Checks DslContext's ordering with expressions that log each prepare and finalize call into one
 * shared vector of strings. TestRoot walks two sets: the first holds a Both and a null entry, and
 * the second a FinalizeOnly. The log therefore shows which capability each expression has, and
 * that nulls are skipped. Parsers either log "parse" or throw Error, which checks that parsing
 * comes first and that a failure stops the run before any pass.
 */
#include "dsl/engine/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/error.h"

namespace vantor::dsl {
namespace {

using Log = std::vector<std::string>;

class Both : public Expression, public Preparer, public Finalizer {
 public:
  Both(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
  std::string ExprName() const override { return name_; }
  void Prepare() override { log_->push_back("prepare " + name_); }
  void Finalize() override { log_->push_back("finalize " + name_); }

 private:
  std::string name_;
  Log* log_;
};

class FinalizeOnly : public Expression, public Finalizer {
 public:
  explicit FinalizeOnly(Log* log) : log_(log) {}
  std::string ExprName() const override { return "late"; }
  void Finalize() override { log_->push_back("finalize late"); }

 private:
  Log* log_;
};

// A root with two sets; the second is built only when the walk reaches it.
class TestRoot : public Root, public Preparer, public Finalizer {
 public:
  TestRoot(std::string name, Log* log)
      : name_(std::move(name)), log_(log), a_("a", log), late_(log) {}
  std::string ExprName() const override { return name_; }
  void Prepare() override { log_->push_back("prepare " + name_); }
  void Finalize() override { log_->push_back("finalize " + name_); }
  void WalkSets(const SetWalker& walk) override {
    // The null entry checks that both passes skip it, since dynamic_cast of a null pointer yields
    // null.
    walk({&a_, nullptr});
    // late_ has no Prepare, so it shows up in the finalize pass only.
    walk({&late_});
  }

 private:
  std::string name_;
  Log* log_;
  Both a_;
  FinalizeOnly late_;
};

class FailingParser : public Parser {
 public:
  void Parse() override { throw Error("解析失败"); }
};

class CountingParser : public Parser {
 public:
  explicit CountingParser(Log* log) : log_(log) {}
  void Parse() override { log_->push_back("parse"); }

 private:
  Log* log_;
};

TEST(DslContextTest, RunsParsersThenPreparePassThenFinalizePass) {
  Log log;
  TestRoot root("core-root", &log);
  DslContext ctx;
  ctx.RegisterRoot(&root);
  ctx.RegisterParser(std::make_unique<CountingParser>(&log));
  ctx.RegisterParser(std::make_unique<CountingParser>(&log));
  ctx.RunDSL();
  // The root logs before its member a, and the whole prepare pass ends before the first finalize.
  EXPECT_THAT(log, ::testing::ElementsAre("parse", "parse", "prepare core-root", "prepare a",
                                          "finalize core-root", "finalize a", "finalize late"));
}

TEST(DslContextTest, PassesRunWithoutParsersAndFinishPreparingEveryRootFirst) {
  Log log;
  TestRoot one("one", &log), two("two", &log);
  DslContext ctx;
  ctx.RegisterRoot(&one);
  ctx.RegisterRoot(&two);
  ctx.RunDSL();
  // "prepare a" appears twice because each TestRoot owns its own a_; both roots are prepared
  // before either is finalized.
  EXPECT_THAT(log, ::testing::ElementsAre("prepare one", "prepare a", "prepare two", "prepare a",
                                          "finalize one", "finalize a", "finalize late",
                                          "finalize two", "finalize a", "finalize late"));
}

TEST(DslContextTest, FailingParserStopsTheRunBeforeAnyPass) {
  Log log;
  TestRoot root("core-root", &log);
  DslContext ctx;
  ctx.RegisterRoot(&root);
  ctx.RegisterParser(std::make_unique<FailingParser>());
  ctx.RegisterParser(std::make_unique<CountingParser>(&log));
  EXPECT_THROW(
      {
        try {
          ctx.RunDSL();
        } catch (const Error& e) {
          EXPECT_STREQ(e.what(), "解析失败");
          throw;
        }
      },
      Error);
  // Nothing is logged: the CountingParser after the failing one never runs, and no pass starts.
  EXPECT_TRUE(log.empty());
}

TEST(DslContextTest, DuplicateRootNameIsRefused) {
  Log log;
  TestRoot one("core-root", &log), two("core-root", &log);
  DslContext ctx;
  ctx.RegisterRoot(&one);
  try {
    ctx.RegisterRoot(&two);
    FAIL() << "expected an error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "重复的DSL Root对象 core-root");
  }
  // The refused second root was not added.
  EXPECT_EQ(ctx.Roots().size(), 1u);
}

}  // namespace
}  // namespace vantor::dsl
