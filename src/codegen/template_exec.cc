#include "codegen/template_exec.h"

#include <cassert>
#include <charconv>
#include <deque>

#include "base/error.h"
#include "codegen/template_builtins.h"

namespace vantor::codegen::template_internal {
namespace {

// What a key absent from map data reads as.
const Value& NoValue() {
  static const Value kNoValue;
  return kNoValue;
}

void PrintInt(int64_t i, std::string& out) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, i);
  out.append(buf, end);
}

void PrintElement(const Value& v, std::string& out) {
  if (v.IsNull()) {
    out += "<nil>";
  } else {
    Print(v, out);
  }
}

class Executor {
 public:
  Executor(const Tree& tree, const std::vector<TemplateFunc>& funcs, std::string& out, bool strict)
      : tree_(tree), funcs_(funcs), out_(out), strict_(strict) {}

  void Run(const Value& data) {
    vars_.push_back(data);
    Walk(tree_.root, data);
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw Error(Located(tree_.name, line_, col_, message));
  }

  // Data that does not fit its template (a field the record lacks, a list that is a number) is
  // the generator's defect, never the user's: the template and its data are both the program's.
  // A user's template (strict) is the user's to mend.
  [[noreturn]] void Defect(const std::string& message) const {
    if (strict_) Fail(message);
    throw Fault(Located(tree_.name, line_, col_, message));
  }

  // Runs a list of nodes; variables it declares end with it.
  void Walk(const NodeList& list, const Value& dot) {
    size_t scope = vars_.size();
    for (const Node& node : list) {
      line_ = node.line;
      col_ = node.col;
      switch (node.kind) {
        case Node::Kind::kText:
          out_ += node.text;
          break;
        case Node::Kind::kAction: {
          Value tmp;
          const Value& v = Eval(node.pipe, dot, tmp);
          if (node.pipe.decl.empty()) Print(v, out_);
          break;
        }
        case Node::Kind::kIf:
          WalkIf(node, dot);
          break;
        case Node::Kind::kRange:
          WalkRange(node, dot);
          break;
      }
    }
    vars_.resize(scope);
  }

  void WalkIf(const Node& node, const Value& dot) {
    size_t scope = vars_.size();
    const NodeList* chosen = &node.else_body;
    for (const Branch& branch : node.branches) {
      Value tmp;
      if (Eval(branch.cond, dot, tmp).Truthy()) {
        chosen = &branch.body;
        break;
      }
    }
    Walk(*chosen, dot);
    vars_.resize(scope);
  }

  void WalkRange(const Node& node, const Value& dot) {
    // A copy, so the elements outlive any assignment the body makes to where the list came from.
    Value tmp;
    const Value seq = EvalCommands(node.pipe, dot, tmp);  // its variables name the elements
    size_t scope = vars_.size();
    const std::vector<int>& decl = node.pipe.decl;
    assert(decl.empty() || static_cast<size_t>(decl[0]) == scope);
    vars_.resize(scope + decl.size());
    bool any = false;
    auto iterate = [&](Value key, const Value& elem) {
      any = true;
      if (decl.size() == 2) vars_[decl[0]] = std::move(key);
      if (!decl.empty()) vars_[decl.back()] = elem;
      Walk(node.body, elem);
    };
    if (const List* list = seq.AsList()) {
      for (size_t i = 0; i < list->size(); ++i) iterate(Value(i), (*list)[i]);
    } else if (const Map* map = seq.AsMap()) {
      for (const auto& [k, v] : map->entries) iterate(Value(k), v);
    } else if (!seq.IsNull()) {
      line_ = node.line;
      col_ = node.col;
      Defect(std::string("range cannot iterate over ") + KindName(seq));
    }
    vars_.resize(scope);
    if (!any) Walk(node.else_body, dot);
  }

  // The pipeline's value, bound to its variable if it declares or assigns one: a reference into
  // the data, a variable, the tree, or `tmp`.
  const Value& Eval(const Pipeline& pipe, const Value& dot, Value& tmp) {
    const Value& result = EvalCommands(pipe, dot, tmp);
    if (pipe.decl.empty()) return result;
    if (pipe.assign) {
      // Copy first: the result may live inside the value the slot is about to drop.
      Value copy = result;
      Value& slot = vars_[pipe.decl[0]];
      slot = std::move(copy);
      return slot;
    }
    // Slots were numbered while parsing; execution must declare in the same order.
    assert(vars_.size() == static_cast<size_t>(pipe.decl[0]));
    vars_.push_back(result);
    return vars_.back();
  }

  const Value& EvalCommands(const Pipeline& pipe, const Value& dot, Value& tmp) {
    if (pipe.cmds.size() == 1) return EvalCommand(pipe.cmds[0], dot, nullptr, tmp);
    Value carried;
    for (size_t i = 0; i < pipe.cmds.size(); ++i) {
      Value stage;
      carried = EvalCommand(pipe.cmds[i], dot, i == 0 ? nullptr : &carried, stage);
    }
    tmp = std::move(carried);
    return tmp;
  }

  const Value& EvalCommand(const Command& cmd, const Value& dot, const Value* piped, Value& tmp) {
    if (cmd.func < 0) return EvalArg(cmd.args[0], dot, tmp);
    List args;
    args.reserve(cmd.args.size() + (piped ? 1 : 0));
    for (const Arg& a : cmd.args) {
      Value t;
      args.push_back(EvalArg(a, dot, t));
    }
    if (piped) args.push_back(*piped);
    line_ = cmd.line;
    col_ = cmd.col;
    tmp = Call(cmd.func, args);
    return tmp;
  }

  Value Call(int func, const List& args) {
    try {
      return funcs_[func](args);
    } catch (const Error& e) {
      Fail("calling " + tree_.func_names[func] + ": " + e.what());
    } catch (const Fault& f) {
      Defect("calling " + tree_.func_names[func] + ": " + f.what());
    }
  }

  const Value& EvalArg(const Arg& arg, const Value& dot, Value& tmp) {
    const Value* v = nullptr;
    switch (arg.kind) {
      case Arg::Kind::kDot:
        v = &dot;
        break;
      case Arg::Kind::kVar:
        v = &vars_[arg.index];
        break;
      case Arg::Kind::kPipe:
        v = &Eval(*arg.pipe, dot, tmp);
        break;
      case Arg::Kind::kLiteral:
        v = &arg.literal;
        break;
      case Arg::Kind::kFunc:
        tmp = Call(arg.index, List{});
        v = &tmp;
        break;
    }
    if (!arg.fields.empty()) {
      line_ = arg.line;
      col_ = arg.col;
    }
    for (const std::string& name : arg.fields) v = &Field(*v, name);
    return *v;
  }

  const Value& Field(const Value& v, const std::string& name) {
    if (const Record* r = v.AsRecord()) {
      if (const Value* f = r->Find(name)) return *f;
      Defect("record has no field " + name);
    }
    if (const Map* m = v.AsMap()) {
      auto it = m->entries.find(name);
      if (it != m->entries.end()) return it->second;
      if (strict_) Fail("no field " + name);
      return NoValue();
    }
    Defect("cannot read field " + name + " of " + KindName(v));
  }

  const Tree& tree_;
  const std::vector<TemplateFunc>& funcs_;
  std::string& out_;
  // Variable slots, "$" first. A deque, so references to a slot survive later declarations.
  std::deque<Value> vars_;
  bool strict_;
  int line_ = 1;
  int col_ = 1;
};

}  // namespace

void Print(const Value& v, std::string& out) {
  if (v.IsNull()) {
    out += "<no value>";
  } else if (const bool* b = v.AsBool()) {
    out += *b ? "true" : "false";
  } else if (const int64_t* i = v.AsInt()) {
    PrintInt(*i, out);
  } else if (const std::string* s = v.AsString()) {
    out += *s;
  } else if (const List* l = v.AsList()) {
    out += '[';
    for (size_t k = 0; k < l->size(); ++k) {
      if (k) out += ' ';
      PrintElement((*l)[k], out);
    }
    out += ']';
  } else if (const Record* r = v.AsRecord()) {
    out += '{';
    for (size_t k = 0; k < r->fields.size(); ++k) {
      if (k) out += ' ';
      PrintElement(r->fields[k].second, out);
    }
    out += '}';
  } else if (const Map* m = v.AsMap()) {
    out += "map[";
    bool first = true;
    for (const auto& [key, value] : m->entries) {
      if (!first) out += ' ';
      first = false;
      out += key;
      out += ':';
      PrintElement(value, out);
    }
    out += ']';
  } else {
    out += "<handle>";
  }
}

void ExecuteTree(const Tree& tree, const std::vector<TemplateFunc>& funcs, const Value& data,
                 std::string& out, bool strict) {
  Executor(tree, funcs, out, strict).Run(data);
}

}  // namespace vantor::codegen::template_internal
