// Hash flooding: location numbers derived to collide, as an attacker would,
// against ordinary numbers. The room table alone, under a key the attacker
// knows (what a fixed, unseeded hash gives them) and under the key each table
// draws; then a whole check of a map of such numbers.
//
//   hash_flood_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/checker.h"
#include "core/room_table.h"
#include "support/colliding_numbers.h"

namespace {

using zelvor::HashKey;

constexpr HashKey kKnownKey{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};
// Numbers sharing their top 10 hash bits fall into one run of slots at every
// table size from 1,024 slots up.
constexpr unsigned kCollidingBits = 10;

enum Numbers : int { kOrdinary = 0, kColliding = 1 };

// The numbers of one kind, derived once per count.
const std::vector<std::string>& NumbersOf(Numbers kind, std::size_t count) {
  static std::map<std::pair<int, std::size_t>, std::vector<std::string>> made;
  std::vector<std::string>& numbers = made[{kind, count}];
  if (numbers.empty()) {
    if (kind == kColliding) {
      numbers = zelvor::test_support::CollidingNumbers(kKnownKey, count, kCollidingBits);
    } else {
      for (std::size_t n = 1; n <= count; ++n) numbers.push_back(std::to_string(n));
    }
  }
  return numbers;
}

// Store every number, then look each up, in one table.
void RunTable(benchmark::State& state, bool knownKey) {
  const auto& numbers =
      NumbersOf(static_cast<Numbers>(state.range(1)), static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    zelvor::RoomTable table = knownKey ? zelvor::RoomTable(kKnownKey) : zelvor::RoomTable();
    for (const std::string& number : numbers) table.Store(number, "x");
    std::size_t found = 0;
    for (const std::string& number : numbers) found += table.HasKey(number) ? 1u : 0u;
    benchmark::DoNotOptimize(found);
  }
}

// The table as it is: a key of its own per table.
void BM_TableOwnKey(benchmark::State& state) { RunTable(state, false); }
// What the attack does where the attacker knows the hash.
void BM_TableKnownKey(benchmark::State& state) { RunTable(state, true); }

BENCHMARK(BM_TableOwnKey)
    ->ArgsProduct({{25000, 100000}, {kOrdinary, kColliding}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableKnownKey)
    ->ArgsProduct({{5000}, {kOrdinary, kColliding}})
    ->Unit(benchmark::kMillisecond);

// The report field thrown away.
class DiscardingView final : public zelvor::CheckerView {
 public:
  void AppendReport(std::string_view text, zelvor::Rgb) override { length_ += text.size(); }
  void ClearReport() override { length_ = 0; }

 private:
  std::size_t length_ = 0;
};

// A folder holding one map whose locations have these numbers, each linked
// north to the next and south back.
std::string WriteWorld(const std::vector<std::string>& numbers, const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(folder);
  std::ofstream map(folder / "flood.loc", std::ios::binary);
  map << "<?xml ?>\r<kestrane-map title='Flood Plain'>\r";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string& next = numbers[(i + 1) % numbers.size()];
    const std::string& previous = numbers[(i + numbers.size() - 1) % numbers.size()];
    map << "<location num='" << numbers[i] << "'>\r<name>Room</name>\r<exits n='" << next << "' s='"
        << previous << "'/>\r</location>\r";
  }
  map << "</kestrane-map>\r";
  return folder.string() + "/";
}

// Load and Test of the whole map.
void BM_Check(benchmark::State& state) {
  const auto kind = static_cast<Numbers>(state.range(1));
  const auto& numbers = NumbersOf(kind, static_cast<std::size_t>(state.range(0)));
  const std::string folder = WriteWorld(
      numbers, "zelvor-flood-" + std::to_string(kind) + "-" + std::to_string(numbers.size()));
  for (auto _ : state) {
    DiscardingView view;
    zelvor::Checker checker(view, zelvor::CheckerEnvironment{});
    checker.FolderLoad(folder);
    checker.TestCommand();
    benchmark::DoNotOptimize(checker.errors);
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_Check)
    ->ArgsProduct({{25000, 100000}, {kOrdinary, kColliding}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
