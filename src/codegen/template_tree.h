#pragma once
// The parsed form of a template. A tree depends only on the template's name and source text, never
// on the functions it will run with, so one tree serves every section that shares the source:
// function names are kept as indexes into `func_names` and bound when a Template is made.
// Variables are resolved to slots while parsing (scoping is lexical), so execution never looks a
// variable up by name.
#include <memory>
#include <string>
#include <vector>

#include "codegen/value.h"

namespace vantor::codegen::template_internal {

struct Arg;

// One stage of a pipeline: a function call (func >= 0) with its arguments, or a lone operand.
struct Command {
  int func = -1;
  int line = 0, col = 0;
  std::vector<Arg> args;
};

struct Pipeline {
  // Variable slots the result is bound to ("$x := ..."); for range, the index and element slots.
  std::vector<int> decl;
  bool assign = false;  // "$x = ...": decl names an existing slot.
  std::vector<Command> cmds;
};

struct Arg {
  enum class Kind { kDot, kVar, kPipe, kLiteral, kFunc };
  Kind kind = Kind::kDot;
  int index = 0;  // variable slot (kVar) or function index (kFunc)
  std::unique_ptr<Pipeline> pipe;
  Value literal;
  std::vector<std::string> fields;  // ".A.B" read after the operand itself
  int line = 0, col = 0;            // where the operand is written
};

struct Node;
using NodeList = std::vector<Node>;

struct Branch {
  Pipeline cond;
  NodeList body;
};

struct Node {
  enum class Kind { kText, kAction, kIf, kRange };
  Kind kind = Kind::kText;
  int line = 0;
  int col = 0;                   // of the action's "{{"
  std::string text;              // kText
  Pipeline pipe;                 // kAction, kRange
  std::vector<Branch> branches;  // kIf: "if" then every "else if"
  NodeList body;                 // kRange
  NodeList else_body;            // kIf, kRange
};

// Every use of a function, so that binding can check the arity of the built-in ones.
struct CallSite {
  int func;
  int argc;
  int line;
  int col;
};

// The prefix of every parse fault and execution error: which template, which line and column.
inline std::string Located(const std::string& name, int line, int col, const std::string& message) {
  return "template \"" + name + "\" line " + std::to_string(line) + " column " +
         std::to_string(col) + ": " + message;
}

struct Tree {
  std::string name;
  NodeList root;
  std::vector<std::string> func_names;
  std::vector<CallSite> calls;
};

}  // namespace vantor::codegen::template_internal
