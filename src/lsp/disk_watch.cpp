#include "lsp/disk_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zelvor::lsp {

DiskWatch::DiskWatch() : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {}

DiskWatch::~DiskWatch() {
  if (fd_ >= 0) ::close(fd_);
}

void DiskWatch::Watch(const std::string& folder) {
  if (fd_ < 0) return;
  for (const auto& [descriptor, watched] : folders_) {
    if (watched == folder) return;
  }
  const int descriptor = inotify_add_watch(
      fd_, folder.c_str(),
      IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
  if (descriptor >= 0) folders_[descriptor] = folder;
}

std::map<std::string, std::vector<std::string>> DiskWatch::ReadChanges() {
  std::map<std::string, std::vector<std::string>> changes;
  if (fd_ < 0) return changes;
  alignas(inotify_event) char buffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const auto folder = folders_.find(event.wd);
      if (folder != folders_.end() && event.len > 0) {
        const std::string name(buffer + at + static_cast<ssize_t>(sizeof event));
        std::vector<std::string>& names = changes[folder->second];
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
      }
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
  return changes;
}

}  // namespace zelvor::lsp
