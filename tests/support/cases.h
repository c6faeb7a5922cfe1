#pragma once
// Named rows of a parameterised test table. A case struct derives from cases::Named and begins
// its rows with the name:
//
//     struct TurnCase : cases::Named {
//         const char* agility;
//         const char* turns;
//     };
//     INSTANTIATE_TEST_SUITE_P(Initiative, FightTurns,
//                              ::testing::Values(TurnCase{"FasterPlayerAlwaysAttacks", "4", "PPPPP"}),
//                              cases::byName);
//
// The row's name is then its test's name, and a failure prints the name instead of the row's bytes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace cases {

struct Named {
    // Not explicit: a row's first value, the name, converts to this base.
    Named(const char* n) : name(n) {}
    Named(std::string n) : name(std::move(n)) {}
    std::string name;
};

// A test name holds letters, digits and "_" only: anything else becomes "_".
inline std::string testName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain) c = '_';
    }
    return out;
}

// Found through the case struct's base; more specialised than gtest's own printer.
template <class Case>
    requires std::is_base_of_v<Named, Case>
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

struct ByName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return testName(info.param.name);
    }
};
inline constexpr ByName byName{};

}  // namespace cases
