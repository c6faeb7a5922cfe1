// What wrapping costs for the longest text a script can hand to a label (64 KB): one word that
// must break between letters, plain or of two-byte letters in a proportional font, against the
// same amount of text in short words; smaller words show how the cost grows with the length.
#include "font.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const platform::FontSpec kMessage{"Courier New", 10, false, false};  // the message panel's type
const platform::FontSpec kSans{"MS Sans Serif", 8.25, false, false};
constexpr int kPanelWidth = 352;  // pixels of the message panel's text

std::string repeated(const std::string& unit, std::size_t bytes) {
    std::string s;
    while (s.size() + unit.size() <= bytes) s += unit;
    return s;
}

void wrap(benchmark::State& state, const platform::FontSpec& font, const std::string& text) {
    std::size_t lines = 0;
    for (auto _ : state) lines = platform::wrapText(font, text, kPanelWidth).size();
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_WrapOneWord(benchmark::State& state) { wrap(state, kMessage, repeated("a", state.range(0))); }
BENCHMARK(BM_WrapOneWord)->Arg(4 << 10)->Arg(16 << 10)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_WrapOneWordOfLatvianLetters(benchmark::State& state) {
    wrap(state, kSans, repeated("\u0101\u0161", state.range(0)));
}
BENCHMARK(BM_WrapOneWordOfLatvianLetters)->Arg(4 << 10)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_WrapShortWords(benchmark::State& state) { wrap(state, kMessage, repeated("Juura ir ", state.range(0))); }
BENCHMARK(BM_WrapShortWords)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
