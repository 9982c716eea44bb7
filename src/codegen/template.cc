/*
 * Binds parsed template trees to functions and runs them. Parse and TemplateCache::Get both end in
 * Bind, which resolves each function name the tree calls, the map first and built-ins second. Bind
 * also checks built-in arities, after which Execute hands the tree and the resolved functions to
 * the executor.
 */
#include "codegen/template.h"

#include <fstream>
#include <sstream>

#include "base/error.h"
#include "codegen/template_builtins.h"
#include "codegen/template_exec.h"
#include "codegen/template_parse.h"
#include "codegen/template_tree.h"

namespace vantor::codegen {

using template_internal::Builtin;
using template_internal::CallSite;
using template_internal::Located;
using template_internal::Tree;

Template Template::Parse(const std::string& name, const std::string& source, const FuncMap& funcs) {
  return Bind(template_internal::ParseTree(name, source), funcs);
}

Template Template::Bind(std::shared_ptr<const Tree> tree, const FuncMap& funcs) {
  Template t;
  std::vector<const Builtin*> builtins;
  t.funcs_.reserve(tree->func_names.size());
  // func_names and funcs_ share indices, so a call site's func index picks its bound function.
  for (const std::string& name : tree->func_names) {
    auto it = funcs.find(name);
    // A map entry holding an empty function is passed over, and the built-in of that name is tried
    // instead.
    if (it != funcs.end() && it->second) {
      t.funcs_.push_back(it->second);
      builtins.push_back(nullptr);
    } else if (const Builtin* b = template_internal::FindBuiltin(name)) {
      t.funcs_.push_back(b->fn);
      builtins.push_back(b);
    } else {
      int line = 0, col = 0;
      // The error position comes from the first call site of the missing name; without one it
      // stays 0:0.
      for (const CallSite& c : tree->calls) {
        if (tree->func_names[c.func] == name) {
          line = c.line;
          col = c.col;
          break;
        }
      }
      throw Fault(Located(tree->name, line, col, "function " + name + " is not defined"));
    }
  }
  // Built-ins take a fixed number of arguments; the functions of a map check their own.
  for (const CallSite& c : tree->calls) {
    const Builtin* b = builtins[c.func];
    // A max_args below zero means there is no upper limit.
    if (b && (c.argc < b->min_args || (b->max_args >= 0 && c.argc > b->max_args))) {
      throw Fault(Located(tree->name, c.line, c.col,
                          "wrong number of arguments for " + tree->func_names[c.func] + ": " +
                              std::to_string(c.argc)));
    }
  }
  t.tree_ = std::move(tree);
  return t;
}

void Template::Execute(const Value& data, std::string& out, bool strict) const {
  template_internal::ExecuteTree(*tree_, funcs_, data, out, strict);
}

const std::string& Template::name() const { return tree_->name; }

Template TemplateCache::Get(const std::string& name, const std::string& source,
                            const FuncMap& funcs) {
  std::string key;
  key.reserve(name.size() + 1 + source.size());
  // The NUL between name and source keeps pairs like ("ab","c") and ("a","bc") from sharing a key.
  key.append(name).append(1, '\0').append(source);
  auto it = trees_.find(key);
  if (it == trees_.end()) {
    it = trees_.emplace(std::move(key), template_internal::ParseTree(name, source)).first;
  }
  // Only the tree is cached; the bound Template is built fresh and returned by value.
  return Template::Bind(it->second, funcs);
}

TemplateCache TemplateCache::ForGeneration(std::string templates) {
  TemplateCache cache;
  cache.generation_ = true;
  cache.templates_ = std::move(templates);
  return cache;
}

const std::string& TemplateCache::OverrideText(const std::string& path) {
  auto it = override_texts_.find(path);
  if (it != override_texts_.end()) return it->second;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The stream state is checked after reading, so a file that cannot be read is reported here and
  // never stored in the map.
  if (!in) throw Error("cannot read the template " + path);
  return override_texts_.emplace(path, text.str()).first->second;
}

}  // namespace vantor::codegen
