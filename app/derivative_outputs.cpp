/*
 * Turns a written partial derivative such as "d(h)/d(T)@p" into a pointer to its entry in a table
 * that is built once, on the first name that passes the checks. One index stands for each ordered
 * triple of variables and selects its reader function, its name and its output alike. The lookup
 * parses the three symbols into positions in kVariables and combines them into that index, so its
 * formula and TripleAt must stay inverses of each other.
 */
#include "app/derivative_outputs.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace vapomatic::app {
namespace {

constexpr std::size_t kCount = kVariables.size();
// Every (of, wrt, held), all three distinct, by one index.
constexpr std::size_t kTriples = kCount * kCount * kCount;

struct Triple {
  Variable of, wrt, held;
};

// Reads the index as three digits in base kCount, held last: with nine variables, 102 = 1 * 81 + 2
// * 9 + 3 gives positions 1, 2 and 3.
constexpr Triple TripleAt(std::size_t index) {
  return {kVariables[index / (kCount * kCount)], kVariables[index / kCount % kCount],
          kVariables[index % kCount]};
}

// A StateRead is given no triple, so each triple gets its own instantiation with the index built
// in. A failed derivative becomes an empty optional.
template <std::size_t I>
std::optional<double> ReadDerivative(const WaterState& state) {
  constexpr Triple t = TripleAt(I);
  const Result<double> d = Derivative(state, t.of, t.wrt, t.held);
  return d ? std::optional<double>(*d) : std::nullopt;
}

template <std::size_t... I>
constexpr std::array<StateRead, kTriples> Readers(std::index_sequence<I...>) {
  return {&ReadDerivative<I>...};
}

constexpr std::array<StateRead, kTriples> kReaders = Readers(std::make_index_sequence<kTriples>());

// The names and the outputs, made once: the names live as long as the
// program, and the outputs point into them.
struct Table {
  std::array<std::string, kTriples> names;
  std::array<StateOutput, kTriples> outputs;
};

const Table& DerivativeTable() {
  static const Table table = [] {
    Table t;
    for (std::size_t i = 0; i < kTriples; ++i) {
      const Triple triple = TripleAt(i);
      t.names[i] = "d(" + std::string(SymbolOf(triple.of)) + ")/d(" +
                   std::string(SymbolOf(triple.wrt)) + ")@" + std::string(SymbolOf(triple.held));
    }
    for (std::size_t i = 0; i < kTriples; ++i) {
      const Triple triple = TripleAt(i);
      t.outputs[i] = detail::Derivative(t.names[i], t.names[i], QuantityOf(triple.of),
                                        QuantityOf(triple.wrt), kReaders[i], "partial derivative");
    }
    return t;
  }();
  return table;
}

constexpr char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Gives the position in kVariables, which the table index is made of. Equal sizes are checked
// first, so text[k] stays in range.
std::optional<std::size_t> VariableNamed(std::string_view text) {
  text = Trimmed(text);
  for (std::size_t i = 0; i < kCount; ++i) {
    const std::string_view symbol = SymbolOf(kVariables[i]);
    if (symbol.size() != text.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < symbol.size(); ++k)
      same = same && LowerCase(symbol[k]) == LowerCase(text[k]);
    if (same) return i;
  }
  return std::nullopt;
}

// "d(X)" with blanks allowed: X.
std::optional<std::size_t> Differential(std::string_view text) {
  text = Trimmed(text);
  // The shortest form, "d(h)", has four characters; blanks may also stand between the "d" and the
  // bracket.
  if (text.size() < 4 || LowerCase(text.front()) != 'd') return std::nullopt;
  text = Trimmed(text.substr(1));
  if (text.size() < 3 || text.front() != '(' || text.back() != ')') return std::nullopt;
  return VariableNamed(text.substr(1, text.size() - 2));
}

}  // namespace

const StateOutput* FindDerivativeOutput(std::string_view name) noexcept {
  const std::size_t slash = name.find('/');
  const std::size_t at = name.rfind('@');
  if (slash == std::string_view::npos || at == std::string_view::npos || at < slash) return nullptr;
  const auto of = Differential(name.substr(0, slash));
  const auto wrt = Differential(name.substr(slash + 1, at - slash - 1));
  const auto held = VariableNamed(name.substr(at + 1));
  // The table has slots for triples with a repeated variable too, such as "d(p)/d(p)@T"; this test
  // keeps them from being handed out.
  if (!of || !wrt || !held || *of == *wrt || *wrt == *held || *of == *held) return nullptr;
  return &DerivativeTable().outputs[(*of * kCount + *wrt) * kCount + *held];
}

}  // namespace vapomatic::app
