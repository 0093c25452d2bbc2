#include "fixes/map_check.h"

#include "core/checker.h"

namespace zelvor {
namespace {

// Keeps the findings and reads the room tables once the map is tested.
class MapCheckView final : public CheckerView {
 public:
  MapCheckView(CheckedMap& checked, ReadExits exits) : checked_(checked), exits_(exits) {}
  void Finding(const FindingRecord& record) override {
    if (record.suppressed) return;
    MapFinding finding{record.rule, std::string(record.message), std::nullopt, record.begin,
                       record.end};
    if (record.location) finding.location = std::string(*record.location);
    checked_.findings.push_back(std::move(finding));
  }
  void FileTested(const Checker& checker) override {
    if (exits_ == ReadExits::kNo) return;
    for (std::size_t k = 0; k < checker.RoomExits.Count(); ++k) {
      RoomExitsRead& read = checked_.exits[checker.RoomExits.Key(k)];
      read.text = checker.RoomExits.ValueAt(k);
      const ExitTargets targets = ReadExitTargets(read.text);
      for (std::size_t d = 0; d < kDirectionCount; ++d) read.targets[d] = targets[d];
    }
    for (std::size_t k = 0; k < checker.RoomName.Count(); ++k) {
      checked_.named.insert(checker.RoomName.Key(k));
    }
  }
  bool ReadsTestedFile() const override { return true; }

 private:
  CheckedMap& checked_;
  ReadExits exits_;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CheckedMap CheckMap(std::string_view name, std::string_view text, const CheckSelection& checks,
                    ReadExits exits) {
  CheckedMap checked;
  MapCheckView view(checked, exits);
  Checker checker(view, CheckerEnvironment{}, checks);
  // The load decodes the bytes it is given: decoded text is UTF-8 and stays
  // as it is, but for a leading byte-order mark, which a mark of its own
  // keeps.
  std::string bytes = text.starts_with(kByteOrderMark) ? std::string(kByteOrderMark) : "";
  bytes.append(text);
  std::vector<MapFileText> files;
  files.push_back({std::string(name), std::move(bytes)});
  checker.LoadTexts("/", std::move(files));
  checker.TestLoadedFile(0);
  return checked;
}

}  // namespace zelvor
