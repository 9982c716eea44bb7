#pragma once
// The DSL engine: a list of model roots and a list of parsers. RunDSL lets every parser read its
// part of the description folder, then gives every expression a prepare and a finalize pass so it
// can complete itself once everything has been read.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantor::dsl {

using Kind = unsigned;

class Expression {
 public:
  virtual ~Expression() = default;
  virtual std::string ExprName() const = 0;
};

// Optional capabilities an expression may add.
class Preparer {
 public:
  virtual ~Preparer() = default;
  virtual void Prepare() = 0;
};

class Finalizer {
 public:
  virtual ~Finalizer() = default;
  virtual void Finalize() = 0;
};

using ExpressionSet = std::vector<Expression*>;
using SetWalker = std::function<void(const ExpressionSet&)>;

class Root : public Expression {
 public:
  // Hands the root's expressions to the walker as a fixed sequence of sets. A set is built when
  // the walk reaches it, so an earlier set may add expressions to a later one.
  virtual void WalkSets(const SetWalker& walker) = 0;
};

class Parser {
 public:
  virtual ~Parser() = default;
  // Throws vantor::Error with the exact message for the user.
  virtual void Parse() = 0;
};

// A data type of the model (implementations and kind numbers live in dsl/expr).
class DataType {
 public:
  virtual ~DataType() = default;
  virtual std::string Hash() const = 0;
  virtual dsl::Kind Kind() const = 0;
  virtual std::string Name() const = 0;
};

// One per run: a front end makes a fresh context for every generation so a long-running service
// never sees an earlier run's model.
class DslContext {
 public:
  // Throws vantor::Error "重复的DSL Root对象 %s" when a root of the same name is registered.
  void RegisterRoot(Root* root);
  void RegisterParser(std::unique_ptr<Parser> parser);
  const std::vector<Root*>& Roots() const { return roots_; }
  const std::vector<std::unique_ptr<Parser>>& Parsers() const { return parsers_; }

  // Parsers in registration order (the first error ends the run before any pass), then the
  // passes.
  void RunDSL();
  // The prepare pass over every root, then the finalize pass.
  void RunPasses();

 private:
  std::vector<Root*> roots_;
  std::vector<std::unique_ptr<Parser>> parsers_;
};

}  // namespace vantor::dsl
