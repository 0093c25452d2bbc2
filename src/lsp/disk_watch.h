// Watches the worlds' folders for map files that other programs write,
// create or remove, for editors that do not report such changes. Linux
// inotify; the caller polls fd() with its other input.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zelvor::lsp {

// Where the server's folder watching goes: the real one watches the disk;
// tests and benchmarks may pass none.
class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
  virtual void Watch(const std::string& folder) = 0;
  virtual void Unwatch(const std::string& folder) = 0;
};

// What changed on disk since the last read.
struct DiskChanges {
  std::map<std::string, std::vector<std::string>> names;  // entries by folder
  // Folders to read again whole: one came back after it was removed or
  // moved away.
  std::vector<std::string> reread;
  // Events were lost (the queue overflowed): every folder is to be read again.
  bool overflow = false;
};

class DiskWatch : public FolderWatch {
 public:
  DiskWatch();
  ~DiskWatch() override;
  DiskWatch(const DiskWatch&) = delete;
  DiskWatch& operator=(const DiskWatch&) = delete;

  // -1 when inotify is not available.
  int fd() const { return fd_; }
  // Watches folder from now on (once; later calls do nothing).
  void Watch(const std::string& folder) override;
  void Unwatch(const std::string& folder) override;
  // The entries changed since the last call, by folder.
  DiskChanges ReadChanges();
  // Folders that were removed or moved away while watched: the caller
  // retries them now and then (a folder made again at the same path).
  bool HasLostFolders() const { return !lost_.empty(); }
  // Watches again the lost folders that are back; gives them.
  std::vector<std::string> RetryLost();

 private:
  // Adds the inotify watch; false when the folder cannot be watched.
  bool Add(const std::string& folder);

  int fd_ = -1;
  std::map<int, std::string> folders_;  // by watch descriptor
  std::set<std::string> lost_;
};

}  // namespace zelvor::lsp
