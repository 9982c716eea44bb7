/*
 * Builds the executable Tree from the tokens Lex produces. ParseList reads nodes until an end,
 * else, else-if or the end of input, passing "if" and "range" to ParseIf and ParseRange, which
 * recurse into ParseList for their bodies; any other action becomes a node holding a Pipeline.
 * Variables are resolved to slot numbers while parsing: vars_ mirrors the executor's slot stack,
 * each declaration takes the next index, and each list truncates vars_ on exit, so execution must
 * declare in the same order. Function names are interned into tree_->func_names and every call
 * site is recorded with its argument count and position in tree_->calls. Nesting of lists and
 * parenthesized pipelines is bounded by kMaxDepth.
 */
#include "codegen/template_parse.h"

#include <algorithm>

#include "base/error.h"
#include "codegen/template_lex.h"

namespace vantor::codegen::template_internal {
namespace {

// Deeper nesting than any real template; it keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 200;

// How a list of nodes ended.
enum class Stop { kEnd, kElse, kElseIf, kEof };

class Parser {
 public:
  Parser(const std::string& name, std::vector<Token> tokens)
      : tokens_(std::move(tokens)), tree_(std::make_shared<Tree>()) {
    tree_->name = name;
    // Slot 0 has the empty name, which is the text the lexer gives a lone "$"; declarations
    // require a nonempty name, so $ is never redeclared.
    vars_.push_back("");  // "$": the top-level value
  }

  std::shared_ptr<const Tree> Run() {
    Stop stop;
    tree_->root = ParseList(stop);
    // Only the top-level list may end at kEof; a stray end or else there has no block to close.
    if (stop != Stop::kEof) Fail(stop == Stop::kEnd ? "unexpected {{end}}" : "unexpected {{else}}");
    return tree_;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw Fault(Located(tree_->name, Peek().line, Peek().col, message));
  }

  const Token& Peek(size_t ahead = 0) const {
    // Lex always ends the tokens with kEnd, so clamping to the last token makes any look past the
    // end read kEnd.
    return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
  }
  const Token& Next() {
    const Token& t = Peek();
    // Never advances past the final kEnd, so loops that call Next stop there.
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
  }
  bool PeekIdent(const char* word, size_t ahead = 0) const {
    return Peek(ahead).kind == Tok::kIdent && Peek(ahead).text == word;
  }
  void Expect(Tok kind, const char* what) {
    if (Peek().kind != kind) Fail(std::string("expected ") + what);
    Next();
  }

  void Enter() {
    // Counted both for lists and for parenthesized pipelines, each of which recurses.
    if (++depth_ > kMaxDepth) Fail("template nested too deeply");
  }
  void Leave() { --depth_; }

  // Parses nodes up to {{end}}, {{else}}, {{else if}} or the end of the source. Variables
  // declared in the list go out of scope at its end. For {{else if}}, the position is left at
  // the condition.
  NodeList ParseList(Stop& stop) {
    Enter();
    // Vars declared by actions in this list are dropped when it ends, matching Walk on execution.
    size_t scope = vars_.size();
    NodeList list;
    while (true) {
      const Token& t = Next();
      if (t.kind == Tok::kEnd) {
        stop = Stop::kEof;
        break;
      }
      if (t.kind == Tok::kText) {
        Node node = NewNode(Node::Kind::kText, t.line, t.col);
        node.text = t.text;
        list.push_back(std::move(node));
        continue;
      }
      // t is "{{"
      int line = t.line, col = t.col;
      if (PeekIdent("end")) {
        Next();
        Expect(Tok::kRight, "}} after end");
        stop = Stop::kEnd;
        break;
      }
      if (PeekIdent("else")) {
        Next();
        if (PeekIdent("if")) {
          Next();
          // "{{else if" is consumed but the condition is left for ParseIf's loop, which parses it
          // like the first.
          stop = Stop::kElseIf;
        } else {
          Expect(Tok::kRight, "}} after else");
          stop = Stop::kElse;
        }
        break;
      }
      if (PeekIdent("if")) {
        Next();
        list.push_back(ParseIf(line, col));
      } else if (PeekIdent("range")) {
        Next();
        list.push_back(ParseRange(line, col));
      } else {
        Node node = NewNode(Node::Kind::kAction, line, col);
        node.pipe = ParsePipeline(false);
        Expect(Tok::kRight, "}}");
        list.push_back(std::move(node));
      }
    }
    vars_.resize(scope);
    Leave();
    return list;
  }

  void ExpectEnd(Stop stop, const std::string& block) {
    // Every block must end with end; an else-if inside range or a second else is rejected here.
    if (stop == Stop::kEof) Fail("unexpected EOF: {{" + block + "}} has no {{end}}");
    if (stop == Stop::kElseIf) Fail("{{else if}} inside {{" + block + "}}");
    if (stop == Stop::kElse) Fail("{{else}} after {{else}}");
  }

  static Node NewNode(Node::Kind kind, int line, int col) {
    Node node;
    node.kind = kind;
    node.line = line;
    node.col = col;
    return node;
  }

  // After "{{if": the condition, the body, every "else if" and an optional "else".
  Node ParseIf(int line, int col) {
    Node node = NewNode(Node::Kind::kIf, line, col);
    size_t scope = vars_.size();
    // Starting as kElseIf lets the loop parse the first condition the same way as later ones.
    Stop stop = Stop::kElseIf;
    while (stop == Stop::kElseIf) {
      Branch branch;
      branch.cond = ParsePipeline(false);
      Expect(Tok::kRight, "}} after if condition");
      branch.body = ParseList(stop);
      node.branches.push_back(std::move(branch));
    }
    if (stop == Stop::kElse) node.else_body = ParseList(stop);
    ExpectEnd(stop, "if");
    // Variables from conditions stay visible to later branches and the else body until here: in
    // "if $x := .A" then "else if $y := .B", $x is slot 1 and $y slot 2.
    vars_.resize(scope);
    return node;
  }

  // After "{{range": the list, the body run per element and an optional "else" run when the list
  // is empty.
  Node ParseRange(int line, int col) {
    Node node = NewNode(Node::Kind::kRange, line, col);
    size_t scope = vars_.size();
    node.pipe = ParsePipeline(true);
    Expect(Tok::kRight, "}} after range");
    Stop stop;
    node.body = ParseList(stop);
    if (stop == Stop::kElse) {
      // Removes the element variables declared by the range pipeline before the else body is
      // parsed.
      vars_.resize(scope);  // the element variables are not bound in the else branch
      node.else_body = ParseList(stop);
    }
    ExpectEnd(stop, "range");
    vars_.resize(scope);
    return node;
  }

  int FindVar(const std::string& name) const {
    // Searching from the newest slot makes an inner declaration shadow an outer one with the same
    // name.
    for (size_t i = vars_.size(); i-- > 0;) {
      if (vars_[i] == name) return static_cast<int>(i);
    }
    Fail("undefined variable $" + name);
  }

  // A pipeline, optionally preceded by "$x :=" or "$x =" (for range also "$i, $x :=").
  Pipeline ParsePipeline(bool is_range) {
    Pipeline pipe;
    std::vector<std::string> declared;
    auto is_var = [&](size_t ahead) {
      return Peek(ahead).kind == Tok::kVariable && !Peek(ahead).text.empty();
    };
    // "$x :=" declares and "$x =" assigns; the two-variable form is accepted only for range and
    // only with :=.
    if (is_var(0) && (Peek(1).kind == Tok::kDeclare || Peek(1).kind == Tok::kAssign)) {
      declared.push_back(Peek(0).text);
      pipe.assign = Peek(1).kind == Tok::kAssign;
      pos_ += 2;
    } else if (is_range && is_var(0) && Peek(1).kind == Tok::kComma && is_var(2) &&
               Peek(3).kind == Tok::kDeclare) {
      declared = {Peek(0).text, Peek(2).text};
      pos_ += 4;
    }
    if (pipe.assign && is_range) Fail("range cannot assign to a variable; declare with :=");
    pipe.cmds = ParseCommands();
    // Resolution and declaration happen after the commands are parsed, so "$x := $x" reads an
    // outer $x or fails as undefined.
    if (pipe.assign) {
      pipe.decl.push_back(FindVar(declared[0]));
    } else {
      for (const auto& v : declared) {
        pipe.decl.push_back(static_cast<int>(vars_.size()));
        vars_.push_back(v);
      }
    }
    return pipe;
  }

  // Commands joined by "|"; each later command gets the previous result as its last argument.
  std::vector<Command> ParseCommands() {
    std::vector<Command> cmds;
    while (true) {
      // The flag tells later commands they receive the previous result as an extra argument.
      cmds.push_back(ParseCommand(!cmds.empty()));
      if (Peek().kind != Tok::kPipe) break;
      Next();
    }
    return cmds;
  }

  Command ParseCommand(bool piped) {
    Command cmd;
    int line = Peek().line, col = Peek().col;
    cmd.line = line;
    cmd.col = col;
    // A name that is not true, false or nil starts a call and takes every operand that follows as
    // an argument.
    if (Peek().kind == Tok::kIdent && !IsLiteralWord(Peek().text)) {
      cmd.func = FuncIndex(Next().text);
      while (StartsOperand()) cmd.args.push_back(ParseOperand());
      // A piped command gets one argument more than it lists, since the executor appends the
      // previous result last.
      tree_->calls.push_back(
          CallSite{cmd.func, static_cast<int>(cmd.args.size()) + (piped ? 1 : 0), line, col});
      return cmd;
    }
    if (!StartsOperand()) Fail("missing value");
    // The piped value can only be passed to a function; a plain value after "|" has nowhere to go.
    if (piped) Fail("only a function can take a piped value");
    cmd.args.push_back(ParseOperand());
    if (StartsOperand()) Fail("a value that is not a function cannot take arguments");
    return cmd;
  }

  static bool IsLiteralWord(const std::string& word) {
    return word == "true" || word == "false" || word == "nil";
  }

  bool StartsOperand() const {
    switch (Peek().kind) {
      case Tok::kDot:
      case Tok::kField:
      case Tok::kVariable:
      case Tok::kLParen:
      case Tok::kString:
      case Tok::kNumber:
      case Tok::kIdent:
        return true;
      default:
        return false;
    }
  }

  int FuncIndex(const std::string& name) {
    // Keywords reach here only out of place, as in "{{.X | end}}".
    if (name == "if" || name == "else" || name == "end" || name == "range") {
      Fail("unexpected " + name);
    }
    auto& names = tree_->func_names;
    // Names are interned, so each use of a function shares one index into the function table.
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size()) - 1;
  }

  // A term (".", ".Name", "$x", "(pipeline)", literal, niladic function) and the field names
  // written right after it.
  Arg ParseOperand() {
    Arg arg;
    const Token& t = Next();
    arg.line = t.line;
    arg.col = t.col;
    switch (t.kind) {
      case Tok::kDot:
        arg.kind = Arg::Kind::kDot;
        break;
      case Tok::kField:
        // ".Name" is the dot followed by one field read.
        arg.kind = Arg::Kind::kDot;
        arg.fields.push_back(t.text);
        break;
      case Tok::kVariable:
        arg.kind = Arg::Kind::kVar;
        arg.index = FindVar(t.text);
        break;
      case Tok::kLParen:
        Enter();
        arg.kind = Arg::Kind::kPipe;
        // Parsed with ParseCommands directly, so a parenthesized pipeline cannot declare a
        // variable.
        arg.pipe = std::make_unique<Pipeline>();
        arg.pipe->cmds = ParseCommands();
        Expect(Tok::kRParen, ")");
        Leave();
        break;
      case Tok::kString:
        arg.kind = Arg::Kind::kLiteral;
        arg.literal = Value(t.text);
        break;
      case Tok::kNumber:
        arg.kind = Arg::Kind::kLiteral;
        arg.literal = Value(t.number);
        break;
      default:  // kIdent: StartsOperand admits nothing else
        if (IsLiteralWord(t.text)) {
          arg.kind = Arg::Kind::kLiteral;
          // nil leaves the literal as a default Value, which prints as no value.
          if (t.text != "nil") arg.literal = Value(t.text == "true");
        } else {
          arg.kind = Arg::Kind::kFunc;
          arg.index = FuncIndex(t.text);
          // A bare function name inside a pipeline is a call with no arguments.
          tree_->calls.push_back(CallSite{arg.index, 0, t.line, t.col});
        }
        break;
    }
    // Only unspaced fields chain onto the term, as in "$x.Name.Size"; a spaced ".Y" starts a new
    // operand.
    while (Peek().kind == Tok::kField && !Peek().spaced) {
      // Literals and function results cannot take field reads, so "true.X" fails here while
      // parsing.
      if (arg.kind == Arg::Kind::kLiteral || arg.kind == Arg::Kind::kFunc) {
        Fail("cannot read field " + Peek().text + " of " + t.text);
      }
      arg.fields.push_back(Next().text);
    }
    return arg;
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  int depth_ = 0;
  // Indexes match the executor's slots; ParseList, ParseIf and ParseRange restore its size when
  // their scope ends.
  std::vector<std::string> vars_;  // names of the variable slots in scope, "$" first
  std::shared_ptr<Tree> tree_;
};

}  // namespace

std::shared_ptr<const Tree> ParseTree(const std::string& name, const std::string& source) {
  return Parser(name, Lex(name, source)).Run();
}

}  // namespace vantor::codegen::template_internal
