// A world: the folder of an opened map, loaded as the Load command loads it
// (same files, same order, same decoding) with the editor's open buffers in
// place of their files, and checked.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/checker.h"
#include "lsp/map_outline.h"
#include "lsp/protocol.h"

namespace zelvor::lsp {

// One finding of the checker, kept past the call that reported it.
struct WorldFinding {
  RuleId rule = RuleId::kTextOutsideLocation;
  Severity severity = Severity::kError;
  std::string message;    // as the rule passed it
  std::size_t begin = 0;  // byte offsets in the file's decoded text
  std::size_t end = 0;
};

class World {
 public:
  // folder: absolute, ending with "/".
  explicit World(std::string folder);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const std::string& folder() const { return folder_; }

  // An open buffer's text now stands for the file of that name (which need
  // not exist on disk); Close gives the file back to the disk. Both only
  // record the change: Refresh checks.
  // editorLineEnd: the line end the editor writes in that buffer (for the
  // text of edits sent back to it).
  void SetBuffer(const std::string& name, std::string text, std::string editorLineEnd);
  void CloseBuffer(const std::string& name);
  bool HasBuffer(const std::string& name) const { return buffers_.count(name) != 0; }
  // The file of that name changed on disk (written, created or removed).
  void DiskChanged(const std::string& name);
  // Re-reads the whole folder on the next Refresh.
  void ReloadAll() { reloadAll_ = true; }

  // Loads and checks what the changes since the last call can affect: the
  // whole folder when files came or went, every file when a map's title or
  // location numbers changed (other maps' orbit findings read them), else
  // only the changed files. Gives back the files checked again.
  std::vector<std::size_t> Refresh();

  std::size_t FileCount() const { return checker_.LocationFileName.size(); }
  const std::string& FileName(std::size_t file) const { return checker_.LocationFileName[file]; }
  std::string FilePath(std::size_t file) const { return folder_ + FileName(file); }
  // The decoded text the checker reads.
  const std::string& Text(std::size_t file) const { return checker_.LocationFile[file]; }
  std::optional<std::size_t> IndexOf(std::string_view name) const;
  const std::vector<WorldFinding>& Findings(std::size_t file) const { return findings_[file]; }
  const MapOutline& Outline(std::size_t file);
  const LineIndex& Lines(std::size_t file);
  // The line end for new lines in edits of the file: the editor's for an
  // open buffer, else the file's own.
  std::string_view EditLineEnd(std::size_t file) const;
  // The map files of the folder the last load could not read ("NAME: why"),
  // and why zelvor.toml could not be read (empty when it could).
  const std::vector<std::string>& Unreadable() const { return unreadable_; }
  const std::string& SettingsProblem() const { return settingsProblem_; }
  // The files whose first quoted text is title.
  std::vector<std::size_t> FilesTitled(std::string_view title) const;

 private:
  class FindingCollector;
  // What other maps' findings can depend on in a file.
  struct OrbitSignature {
    std::string title;
    std::vector<std::string> numbers;
    bool operator==(const OrbitSignature&) const = default;
  };
  static OrbitSignature SignatureOf(std::string_view text);

  void LoadFolder();
  void ForgetCaches(std::size_t file);

  std::string folder_;
  std::string settingsProblem_;  // before checker_: its checks come from the settings
  std::vector<std::string> unreadable_;
  std::unique_ptr<FindingCollector> collector_;
  Checker checker_;
  std::map<std::string, std::string> buffers_;         // open buffers by file name
  std::map<std::string, std::string> editorLineEnds_;  // by file name, for open buffers
  std::vector<std::string> changed_;                   // names changed since the last Refresh
  bool reloadAll_ = true;
  std::vector<std::vector<WorldFinding>> findings_;
  std::vector<std::unique_ptr<MapOutline>> outlines_;
  std::vector<std::unique_ptr<LineIndex>> lines_;
};

}  // namespace zelvor::lsp
