/*
 * Turns a lobby filter text into a tree of comparisons and tests a room's properties against it.
 * Parse hands the text to Parser, which reads one token ahead and descends from OR to AND to a
 * single comparison or a parenthesis. Matches then walks the finished tree through Evaluate,
 * resolving both operands of a comparison for that room. The first failure is kept and turns the
 * whole parse into nothing, so a half-built tree never leaves Parse.
 */
#include "server/rooms/lobby_filter.h"

#include <cctype>
#include <charconv>

namespace dravik::server::rooms {
namespace {

using dravik::rooms::RoomProperties;

struct Token {
  enum class Kind : uint8_t { End, Name, Number, Text, Op, Open, Close, And, Or } kind = Kind::End;
  std::string text;
  int64_t number = 0;
  LobbyFilter::Op op = LobbyFilter::Op::Eq;
};

// Only `a` is raised to upper case, so `b` must already be in capitals: "and" as `a` matches
// "AND", but nothing matches "and" as `b`.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text(text) {}

  std::optional<LobbyFilter::Node> Run(std::string* error) {
    Advance();
    auto node = Or(0);
    // A complete filter must use up the text: "C0 = 1 C1" parses as one comparison and is refused
    // here for the name left over.
    if (ok && token.kind != Token::Kind::End) Fail("unexpected text at " + std::to_string(position));
    if (!ok) {
      if (error) *error = message;
      return std::nullopt;
    }
    return node;
  }

 private:
  // Only the first reason is kept. Parsing does not unwind: callers run on to their return, and
  // `ok` keeps Join's loop from going round again.
  void Fail(std::string why) {
    if (ok) message = std::move(why);
    ok = false;
    token.kind = Token::Kind::End;
  }

  void Advance() {
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) ++position;
    token = Token{};
    if (position >= text.size()) return;
    char c = text[position];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t start = position;
      while (position < text.size() && (std::isalnum(static_cast<unsigned char>(text[position])) || text[position] == '_'))
        ++position;
      token.text = std::string(text.substr(start, position - start));
      token.kind = SameWord(token.text, "AND") ? Token::Kind::And
                   : SameWord(token.text, "OR") ? Token::Kind::Or
                                                : Token::Kind::Name;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
      // The minus belongs to the number and a digit must follow it; a lone "-" fails in
      // from_chars, as does a value beyond 64 bits.
      size_t start = position++;
      while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) ++position;
      auto [end, ec] = std::from_chars(text.data() + start, text.data() + position, token.number);
      if (ec != std::errc() || end != text.data() + position) return Fail("a number out of range or malformed");
      token.kind = Token::Kind::Number;
    } else if (c == '\'') {
      ++position;
      token.kind = Token::Kind::Text;
      for (;;) {
        if (position >= text.size()) return Fail("an unterminated text");
        if (text[position] == '\'') {
          // A doubled quote stands for one quote inside the text, so 'it''s' yields it's; a single
          // one ends the text.
          if (position + 1 < text.size() && text[position + 1] == '\'') {
            token.text += '\'';
            position += 2;
            continue;
          }
          ++position;
          break;
        }
        token.text += text[position++];
      }
    } else if (c == '(' || c == ')') {
      ++position;
      token.kind = c == '(' ? Token::Kind::Open : Token::Kind::Close;
    } else {
      // Two-character operators are tried first; otherwise "<=" would be read as "<" and leave a
      // stray "=" where an operand belongs. At the last character substr simply gives that one.
      auto two = text.substr(position, 2);
      token.kind = Token::Kind::Op;
      using Op = LobbyFilter::Op;
      if (two == "<=") token.op = Op::Le, position += 2;
      else if (two == ">=") token.op = Op::Ge, position += 2;
      else if (two == "!=" || two == "<>") token.op = Op::Ne, position += 2;
      else if (c == '=') token.op = Op::Eq, ++position;
      else if (c == '<') token.op = Op::Lt, ++position;
      else if (c == '>') token.op = Op::Gt, ++position;
      else Fail(std::string("unexpected character '") + c + "'");
    }
  }

  LobbyFilter::Node Or(size_t depth) { return Join(depth, Token::Kind::Or, LobbyFilter::Node::Kind::Or); }

  // One method serves both levels: for OR it asks itself for AND groups, for AND it asks Primary.
  // AND therefore binds tighter: "A = 1 OR B = 2 AND C = 3" becomes Or(A, And(B, C)).
  LobbyFilter::Node Join(size_t depth, Token::Kind word, LobbyFilter::Node::Kind kind) {
    LobbyFilter::Node first = word == Token::Kind::Or ? Join(depth, Token::Kind::And, LobbyFilter::Node::Kind::And)
                                                      : Primary(depth);
    if (token.kind != word) return first;
    LobbyFilter::Node joined;
    joined.kind = kind;
    joined.children.push_back(std::move(first));
    while (ok && token.kind == word) {
      Advance();
      joined.children.push_back(word == Token::Kind::Or ? Join(depth, Token::Kind::And, LobbyFilter::Node::Kind::And)
                                                        : Primary(depth));
    }
    return joined;
  }

  LobbyFilter::Node Primary(size_t depth) {
    if (token.kind == Token::Kind::Open) {
      // `depth` counts the parentheses already open, so 16 may nest and the 17th fails. This
      // bounds the recursion here and later in Evaluate.
      if (depth >= LobbyFilter::MAX_DEPTH) {
        Fail("parentheses nested too deep");
        return {};
      }
      Advance();
      auto inner = Or(depth + 1);
      if (token.kind != Token::Kind::Close) Fail("a missing ')'");
      Advance();
      return inner;
    }
    LobbyFilter::Node node;
    node.kind = LobbyFilter::Node::Kind::Compare;
    // The count runs over the whole filter, not one group; the 65th comparison fails.
    if (++terms > LobbyFilter::MAX_TERMS) Fail("too many comparisons");
    node.left = Operand();
    if (token.kind != Token::Kind::Op) Fail("a comparison needs =, !=, <, <=, > or >=");
    node.op = token.op;
    Advance();
    node.right = Operand();
    return node;
  }

  LobbyFilter::Operand Operand() {
    LobbyFilter::Operand out;
    if (token.kind == Token::Kind::Name) out = LobbyFilter::Key{token.text};
    else if (token.kind == Token::Kind::Number) out = token.number;
    else if (token.kind == Token::Kind::Text) out = token.text;
    else Fail("a property, a number or a quoted text expected at " + std::to_string(position));
    Advance();
    return out;
  }

  std::string_view text;
  size_t position = 0;
  Token token;
  size_t terms = 0;
  bool ok = true;
  std::string message;
};

// An operand's value in a room: a number, a text, or nothing.
using Resolved = std::variant<std::monostate, double, std::string>;

// Integers and doubles both become double, so a filter's 3 equals a room's 3.0. A missing key, or
// a property that is neither a number nor a text, gives the empty state.
Resolved Resolve(const LobbyFilter::Operand& operand, const RoomProperties& props) {
  if (auto* n = std::get_if<int64_t>(&operand)) return static_cast<double>(*n);
  if (auto* s = std::get_if<std::string>(&operand)) return *s;
  auto it = props.find(std::get<LobbyFilter::Key>(operand).name);
  if (it == props.end()) return {};
  if (auto* i = std::get_if<int32_t>(&it->second)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&it->second)) return *d;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return {};
}

template <class T>
bool Compare(const T& a, const T& b, LobbyFilter::Op op) {
  switch (op) {
    case LobbyFilter::Op::Eq: return a == b;
    case LobbyFilter::Op::Ne: return a != b;
    case LobbyFilter::Op::Lt: return a < b;
    case LobbyFilter::Op::Le: return a <= b;
    case LobbyFilter::Op::Gt: return a > b;
    case LobbyFilter::Op::Ge: return a >= b;
  }
  return false;
}

bool Evaluate(const LobbyFilter::Node& node, const RoomProperties& props) {
  switch (node.kind) {
    case LobbyFilter::Node::Kind::All: return true;
    case LobbyFilter::Node::Kind::And:
      for (auto& c : node.children)
        if (!Evaluate(c, props)) return false;
      return true;
    case LobbyFilter::Node::Kind::Or:
      for (auto& c : node.children)
        if (Evaluate(c, props)) return true;
      return false;
    case LobbyFilter::Node::Kind::Compare: {
      Resolved a = Resolve(node.left, props), b = Resolve(node.right, props);
      // Sides of different kinds, or two without a value, fail whatever the operator: even "C5 !=
      // 1" is false for a room without C5.
      if (a.index() != b.index() || a.index() == 0) return false;
      if (auto* x = std::get_if<double>(&a)) return Compare(*x, std::get<double>(b), node.op);
      return Compare(std::get<std::string>(a), std::get<std::string>(b), node.op);
    }
  }
  return false;
}

}  // namespace

std::optional<LobbyFilter> LobbyFilter::Parse(std::string_view text, std::string* error) {
  LobbyFilter filter;
  // The default root is of kind All, which Evaluate passes for any room; the parser itself would
  // refuse a blank text for want of an operand.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return filter;
  auto root = Parser(text).Run(error);
  if (!root) return std::nullopt;
  filter.root = std::move(*root);
  return filter;
}

bool LobbyFilter::Matches(const RoomProperties& lobbyProperties) const { return Evaluate(root, lobbyProperties); }

}  // namespace dravik::server::rooms
