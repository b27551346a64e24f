// Reading the expression of one component of a periodic function, such as
// "2*cos(3*t)" or "g1*sin(g3*sin(a3*t+b3)+a1*t+b1)*sin(a2*t+b2)+c", into its coefficients.
#include <numbers>
#include <string>

#include "core/kel_exception.h"
#include "fx/fx_text.h"
#include "fx/morph_func.h"

namespace zv {

namespace {

constexpr float kHalfPi = static_cast<float>(std::numbers::pi / 2);

// The first "sin" or "cos" at or after `from`, or npos.
size_t FindWave(const std::string& s, size_t from = 0) {
  const size_t sin = s.find("sin", from), cos = s.find("cos", from);
  return std::min(sin, cos);
}

// A number, or 0 for an empty text ("+" before a number allowed).
float Number(const std::string& text) { return text.empty() ? 0.0f : StrToFloatStrict(text); }

// A factor in front of a wave: "*" ignored; empty means 1, a lone sign +-1.
float Factor(std::string text) {
  std::erase(text, '*');
  if (text.empty() || text == "+") return 1;
  if (text == "-") return -1;
  return Number(text);
}

// The argument of the wave whose name starts at `at`: the text between the bracket after the
// name and its matching bracket; `close` receives the index of that closing bracket.
std::string WaveArgument(const std::string& s, size_t at, size_t& close, const std::string& whole) {
  const size_t open = at + 3;
  if (open >= s.size() || s[open] != '(')
    throw TKelException("Open bracket not found in expression \"" + whole + "\"");
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')' && --depth == 0) {
      close = i;
      return s.substr(open + 1, i - open - 1);
    }
  }
  throw TKelException("Mismatching brackets in expression \"" + whole + "\"");
}

// A coefficient of t: "*" and "t" removed; empty means 1, a lone sign +-1.
float Coefficient(std::string text) {
  std::erase(text, '*');
  std::erase(text, 't');
  return Factor(text);
}

// A linear term a*t+b into its coefficient and constant.
void LinearTerm(const std::string& term, float& a, float& b) {
  a = 0;
  b = 0;
  size_t split = std::string::npos;
  for (size_t i = term.size(); i-- > 1;)
    if ((term[i] == '+' || term[i] == '-') && term[i - 1] != 'e') {
      split = i;
      break;
    }
  if (split == std::string::npos) {
    if (term.find('t') != std::string::npos) a = Coefficient(term);
    else b = Number(term);
    return;
  }
  const std::string first = term.substr(0, split), second = term.substr(split);
  const bool firstT = first.find('t') != std::string::npos, secondT = second.find('t') != std::string::npos;
  if (firstT && secondT) throw TKelException("Invalid sine argument \"" + term + "\"");
  if (firstT) {
    a = Coefficient(first);
    b = Number(second);
  } else if (secondT) {
    a = Coefficient(second);
    b = Number(first);
  } else {
    b = Number(first) + Number(second);
  }
}

bool IsCos(const std::string& s, size_t at) { return s.compare(at, 3, "cos") == 0; }

}  // namespace

TPeriodicWave ParsePeriodicExpression(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string whole(text);
  TPeriodicWave w;
  const size_t main = FindWave(s);
  if (main == std::string::npos) {
    w.C = Number(s);
    return w;
  }
  w.G1 = Factor(s.substr(0, main));
  size_t close = 0;
  const std::string argument = WaveArgument(s, main, close, whole);
  const size_t inner = FindWave(argument);
  if (inner != std::string::npos) {
    w.Modulated = true;
    w.G3 = Factor(argument.substr(0, inner));
    size_t innerClose = 0;
    LinearTerm(WaveArgument(argument, inner, innerClose, whole), w.A3, w.B3);
    if (IsCos(argument, inner)) w.B3 += kHalfPi;
    LinearTerm(argument.substr(innerClose + 1), w.A1, w.B1);
  } else {
    LinearTerm(argument, w.A1, w.B1);
  }
  if (IsCos(s, main)) w.B1 += kHalfPi;

  std::string rest = s.substr(close + 1);
  const size_t product = FindWave(rest);
  if (product != std::string::npos) {
    size_t productClose = 0;
    LinearTerm(WaveArgument(rest, product, productClose, whole), w.A2, w.B2);
    if (IsCos(rest, product)) w.B2 += kHalfPi;
    w.Product = true;
    rest = rest.substr(productClose + 1);
  }
  w.C = Number(rest);
  return w;
}

}  // namespace zv
