/*
 * Runs registered parsers, then two passes over every root. Each pass hands a root to its step as
 * a one-element set and then walks the root's own sets, so the root comes before its expressions.
 * Capabilities are found by dynamic_cast, so expressions without one, and null entries, are passed
 * over.
 */
#include "dsl/engine/engine.h"

#include "base/error.h"

namespace vantor::dsl {
namespace {

void PrepareSet(const ExpressionSet& set) {
  for (Expression* e : set) {
    if (auto* p = dynamic_cast<Preparer*>(e)) p->Prepare();
  }
}

void FinalizeSet(const ExpressionSet& set) {
  for (Expression* e : set) {
    if (auto* f = dynamic_cast<Finalizer*>(e)) f->Finalize();
  }
}

void Pass(const std::vector<Root*>& roots, const SetWalker& step) {
  for (Root* root : roots) {
    step(ExpressionSet{root});
    root->WalkSets(step);
  }
}

}  // namespace

void DslContext::RegisterRoot(Root* root) {
  for (Root* r : roots_) {
    // The check runs before push_back, so a refused root leaves roots_ unchanged.
    if (r->ExprName() == root->ExprName()) throw Error("重复的DSL Root对象 " + root->ExprName());
  }
  roots_.push_back(root);
}

void DslContext::RegisterParser(std::unique_ptr<Parser> parser) {
  parsers_.push_back(std::move(parser));
}

void DslContext::RunDSL() {
  for (auto& p : parsers_) p->Parse();
  RunPasses();
}

void DslContext::RunPasses() {
  Pass(roots_, PrepareSet);
  Pass(roots_, FinalizeSet);
}

}  // namespace vantor::dsl
