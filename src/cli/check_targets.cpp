#include "cli/check_targets.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <optional>

#include "workdir/file_access.h"

namespace zelvor {
namespace {

// Deeper folders are not searched: no world sits that deep, and a bound
// keeps a hostile tree from taking the run's time.
constexpr int kDeepest = 64;

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsRealFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Adds folder and the folders below it that hold map files.
void AddFoldersWithMaps(const std::string& folder, const std::string& absolute, int depth,
                        std::vector<CheckTarget>& targets) {
  const std::optional<std::vector<std::string>> names = ListFolder(absolute);
  if (!names) return;
  const bool holdsMaps = std::any_of(names->begin(), names->end(), [&](const std::string& name) {
    return IsLocationFileName(name) && IsRegularFile(absolute + name);
  });
  if (holdsMaps) targets.push_back({folder, absolute, {}});
  if (depth >= kDeepest) return;
  for (const std::string& name : *names) {
    if (name.empty() || name[0] == '.') continue;  // hidden: .git and the like
    const std::string below = absolute + name;
    if (IsRealFolder(below))
      AddFoldersWithMaps(Joined(folder, name), below + "/", depth + 1, targets);
  }
}

// The target of a path that names a map file: its folder and its name.
CheckTarget MapTarget(const std::string& path, const std::string& cwd) {
  const std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string absolute = AbsoluteFolderPath(folder.empty() ? "." : folder, cwd);
  // "maps/" names the folder "maps", as a folder argument would; "/" stays.
  if (folder.size() > 1) folder.pop_back();
  return {folder, absolute, {name}};
}

// Adds target, or merges it into an earlier one of the same folder.
void Add(CheckTarget target, std::vector<CheckTarget>& targets) {
  for (CheckTarget& earlier : targets) {
    if (earlier.absolute != target.absolute || earlier.folder != target.folder) continue;
    if (earlier.maps.empty()) return;  // the whole folder already
    if (target.maps.empty()) {
      earlier.maps.clear();
      return;
    }
    for (std::string& map : target.maps) {
      if (std::find(earlier.maps.begin(), earlier.maps.end(), map) == earlier.maps.end()) {
        earlier.maps.push_back(std::move(map));
      }
    }
    return;
  }
  targets.push_back(std::move(target));
}

}  // namespace

std::vector<CheckTarget> CheckTargets(const std::vector<std::string>& paths, bool recursive,
                                      const std::string& cwd) {
  std::vector<CheckTarget> targets;
  for (const std::string& path : paths) {
    if (IsRegularFile(path.starts_with('/') ? path : Joined(cwd, path))) {
      Add(MapTarget(path, cwd), targets);
      continue;
    }
    const std::string absolute = AbsoluteFolderPath(path, cwd);
    if (recursive && IsFolder(absolute)) {
      std::vector<CheckTarget> found;
      AddFoldersWithMaps(path, absolute, 0, found);
      if (!found.empty()) {
        for (CheckTarget& target : found) Add(std::move(target), targets);
        continue;
      }
    }
    Add({path, absolute, {}}, targets);
  }
  return targets;
}

std::string TargetName(const CheckTarget& target) {
  return target.folder.empty() ? std::string(".") : target.folder;
}

}  // namespace zelvor
