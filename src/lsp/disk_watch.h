// Watches the worlds' folders for map files that other programs write,
// create or remove, for editors that do not report such changes. Linux
// inotify; the caller polls fd() with its other input.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zelvor::lsp {

class DiskWatch {
 public:
  DiskWatch();
  ~DiskWatch();
  DiskWatch(const DiskWatch&) = delete;
  DiskWatch& operator=(const DiskWatch&) = delete;

  // -1 when inotify is not available.
  int fd() const { return fd_; }
  // Watches folder from now on (once; later calls do nothing).
  void Watch(const std::string& folder);
  // The entries changed since the last call, by folder.
  std::map<std::string, std::vector<std::string>> ReadChanges();

 private:
  int fd_ = -1;
  std::map<int, std::string> folders_;  // by watch descriptor
};

}  // namespace zelvor::lsp
