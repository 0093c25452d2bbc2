/*
 * Keeps one folder's map files loaded in a checker and rechecks only what changed. Editor buffers
 * and disk events merely queue file names in changed_; Refresh then chooses a full reload, a
 * whole-world recheck when orbit signatures differ, or rechecks of single files, and returns the
 * indexes whose findings were rebuilt. The checker reports findings through FindingCollector into
 * findings_, one list per file index, an index being the position of the name in the checker's
 * LocationFileName. Outlines and line indexes are built lazily per file and dropped when that
 * file's text changes.
 */
#include "lsp/world.h"

#include <algorithm>
#include <set>

#include "core/orbit_index.h"
#include "core/processors.h"
#include "core/text.h"
#include "core/text_decode.h"
#include "run/world_run.h"
#include "workdir/file_access.h"

namespace zelvor::lsp {

// The checker's view: keeps each finding by file; shows nothing else.
class World::FindingCollector : public CheckerView {
 public:
  // Holds a reference to World's findings_, so it must not outlive the World that owns both.
  explicit FindingCollector(std::vector<std::vector<WorldFinding>>& findings)
      : findings_(findings) {}
  void Finding(const FindingRecord& record) override {
    // What a directive in the map marks as deliberate, the editor leaves out.
    if (record.suppressed) return;
    // Grows the per-file lists on demand; Refresh later sizes them to FileCount so files without
    // findings get an empty list.
    if (record.fileIndex >= findings_.size()) findings_.resize(record.fileIndex + 1);
    // The message is copied into its own string, so the finding does not depend on the record's
    // storage.
    findings_[record.fileIndex].push_back(
        {record.rule, record.severity, std::string(record.message), record.begin, record.end});
  }

 private:
  std::vector<std::vector<WorldFinding>>& findings_;
};

namespace {

// The optional checks the world's zelvor.toml turns on, chosen as for every
// run; a file that cannot be read as settings turns none on (the server says
// why when it loads).
CheckSelection WorldChecks(const std::string& folder, std::string& problem) {
  // Only the folder is set, so the checks come from that folder's settings; a settings error is
  // handed back through problem and the returned selection is used regardless.
  RunRequest request;
  request.folder = folder;
  RunChecks checks = ChecksOfRun(request);
  problem = std::move(checks.error);
  return checks.checks;
}

}  // namespace

// checker_ is built from *collector_ and from folder_, so both must be initialized before it.
World::World(std::string folder)
    : folder_(std::move(folder)),
      collector_(std::make_unique<FindingCollector>(findings_)),
      checker_(*collector_, CheckerEnvironment{}, WorldChecks(folder_, settingsProblem_)) {
  // A whole world is checked on every processor; one changed map on one.
  checker_.SetThreads(AvailableProcessors());
}

World::~World() = default;

void World::SetBuffer(const std::string& name, std::string text, std::string editorLineEnd) {
  // Setting a buffer again queues its name again; Refresh removes the duplicates.
  buffers_[name] = std::move(text);
  editorLineEnds_[name] = std::move(editorLineEnd);
  changed_.push_back(name);
}

void World::CloseBuffer(const std::string& name) {
  editorLineEnds_.erase(name);
  // Only a name that had a buffer is queued; Refresh then reads it from disk, or reloads the world
  // if the file is gone.
  if (buffers_.erase(name) != 0) changed_.push_back(name);
}

std::string_view World::EditLineEnd(std::size_t file) const {
  const auto editor = editorLineEnds_.find(FileName(file));
  if (editor != editorLineEnds_.end()) return editor->second;
  // Without an editor line end, falls back to the first line end in the file's current text.
  return FirstLineEnd(Text(file));
}

void World::DiskChanged(const std::string& name) {
  // While the editor holds a buffer its text wins, so disk changes to that name are not queued.
  if (!HasBuffer(name)) changed_.push_back(name);
}

std::optional<std::size_t> World::IndexOf(std::string_view name) const {
  // A linear search: the file index is the position of the name in LocationFileName.
  const auto& names = checker_.LocationFileName;
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  return static_cast<std::size_t>(it - names.begin());
}

World::OrbitSignature World::SignatureOf(std::string_view text) {
  // What the orbit search reads: the first quoted text, and the numbers of
  // the lines holding "<location num=".
  OrbitSignature signature{std::string(FirstQuotedText(text)), {}};
  constexpr std::string_view kStart = "<location num=";
  for (std::size_t at = text.find(kStart); at != std::string_view::npos;
       at = text.find(kStart, at + 1)) {
    // Lines are bounded by CR only, and the number is read from the trimmed line.
    const std::size_t lineStart = text.rfind('\r', at);
    const std::size_t begin = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    const std::size_t lineEnd = text.find('\r', at);
    const std::string_view line = text.substr(
        begin, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - begin);
    signature.numbers.emplace_back(Checker::GetTextFromElement(Trim(line), kStart));
  }
  // Sorted so that reordering locations does not change the signature.
  std::sort(signature.numbers.begin(), signature.numbers.end());
  return signature;
}

void World::LoadFolder() {
  // Names from disk must pass the location-file test; a folder that cannot be listed counts as
  // empty.
  std::set<std::string> names([&] {
    std::set<std::string> found;
    for (const std::string& name : ListFolder(folder_).value_or(std::vector<std::string>{})) {
      if (IsLocationFileName(name)) found.insert(name);
    }
    return found;
  }());
  // Every open buffer joins the load, even when its name is absent on disk.
  for (const auto& [name, text] : buffers_) names.insert(name);
  std::vector<MapFileText> files;
  unreadable_.clear();
  for (const std::string& name : names) {  // byte-wise order, as a folder load
    if (const auto buffer = buffers_.find(name); buffer != buffers_.end()) {
      files.push_back({name, buffer->second});
    } else if (FileRead read = ReadRegularFile(folder_ + name); read.bytes) {
      files.push_back({name, std::move(*read.bytes)});
    } else if (!read.problem.empty()) {
      unreadable_.push_back(name + ": " + read.problem);
    }
  }
  findings_.clear();
  if (files.empty()) {
    // A load of no files would keep the last ones.
    checker_.LocationFile.clear();
    checker_.LocationFileName.clear();
    checker_.loaded = false;
  } else {
    checker_.LoadTexts(folder_, std::move(files));
  }
  // Caches are reset and sized to the new file count, since an index may now name another file.
  outlines_.clear();
  lines_.clear();
  outlines_.resize(FileCount());
  lines_.resize(FileCount());
}

void World::ForgetCaches(std::size_t file) {
  outlines_[file].reset();
  lines_[file].reset();
}

std::vector<std::size_t> World::Refresh() {
  std::vector<std::size_t> checked;
  std::vector<std::string> changed;
  // changed_ is empty after this, and names queued several times are checked once.
  changed.swap(changed_);
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());

  bool wholeWorld = reloadAll_;
  std::vector<std::size_t> files;
  std::vector<std::string> texts;
  for (const std::string& name : changed) {
    // Once a reload is decided the remaining names need no reading.
    if (wholeWorld) break;
    std::optional<std::string> bytes;
    if (const auto buffer = buffers_.find(name); buffer != buffers_.end()) {
      bytes = buffer->second;
    } else {
      bytes = ReadRegularFile(folder_ + name).bytes;
    }
    const std::optional<std::size_t> file = IndexOf(name);
    // A file that came or went changes the load itself.
    if (!file || !bytes) {
      // A known file with no bytes went away, and an unknown location-file name with bytes came;
      // both force a reload. An unknown name without bytes or with another kind of name changes
      // nothing.
      wholeWorld = wholeWorld || file.has_value() || (bytes && IsLocationFileName(name));
      continue;
    }
    files.push_back(*file);
    texts.push_back(DecodeFileBytes(std::move(*bytes)));
  }
  if (wholeWorld) {
    reloadAll_ = false;
    LoadFolder();
    // An empty folder leaves the checker unloaded, so nothing is tested.
    if (checker_.loaded) checker_.TestCommand();
    findings_.resize(FileCount());
    // Every file counts as checked, so each one's diagnostics are republished.
    for (std::size_t i = 0; i < FileCount(); ++i) checked.push_back(i);
    return checked;
  }

  bool orbitsChanged = false;
  for (std::size_t k = 0; k < files.size(); ++k) {
    std::string& text = checker_.LocationFile[files[k]];
    // Identical text, such as a save of what the editor already held, costs no check.
    if (text == texts[k]) continue;
    // Signatures are compared before the text is replaced; a changed title or location number can
    // change results in other files.
    orbitsChanged = orbitsChanged || !(SignatureOf(text) == SignatureOf(texts[k]));
    text = std::move(texts[k]);
    ForgetCaches(files[k]);
    checked.push_back(files[k]);
  }
  if (orbitsChanged) {
    for (auto& found : findings_) found.clear();
    // A signature change reruns every check and reports every file as checked.
    checker_.TestCommand();
    checked.clear();
    for (std::size_t i = 0; i < FileCount(); ++i) checked.push_back(i);
  } else {
    for (const std::size_t file : checked) {
      // Otherwise only the changed files lose their findings and are tested alone.
      findings_[file].clear();
      checker_.TestLoadedFile(file);
    }
  }
  // Keeps one findings list per file, even for files that gained none.
  findings_.resize(FileCount());
  return checked;
}

const MapOutline& World::Outline(std::size_t file) {
  // Built on first use and kept until ForgetCaches or LoadFolder drops it, which ends the returned
  // reference's validity.
  if (!outlines_[file]) outlines_[file] = std::make_unique<MapOutline>(Text(file));
  return *outlines_[file];
}

const LineIndex& World::Lines(std::size_t file) {
  if (!lines_[file]) lines_[file] = std::make_unique<LineIndex>(Text(file));
  return *lines_[file];
}

std::vector<std::size_t> World::FilesTitled(std::string_view title) const {
  std::vector<std::size_t> files;
  for (std::size_t i = 0; i < FileCount(); ++i) {
    // Each call scans every file's first quoted text; several files may share a title.
    if (FirstQuotedText(Text(i)) == title) files.push_back(i);
  }
  return files;
}

}  // namespace zelvor::lsp
