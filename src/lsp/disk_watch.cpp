/*
 * Wraps one non-blocking inotify descriptor. Watch adds a watch once per folder, Unwatch drops it,
 * and ReadChanges drains every queued event into the changed entry names of each folder. A folder
 * whose watch ends, because it was removed or moved, is reported for rereading and kept in lost_,
 * and RetryLost tries to watch it again. folders_ maps watch descriptors to paths.
 */
#include "lsp/disk_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zelvor::lsp {

// When init fails, fd_ is -1 and every method returns early or finds nothing to do. IN_NONBLOCK
// makes read fail once the queue is empty, which ends ReadChanges' loop.
DiskWatch::DiskWatch() : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {}

DiskWatch::~DiskWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool DiskWatch::Add(const std::string& folder) {
  const int descriptor =
      inotify_add_watch(fd_, folder.c_str(),
                        IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                            IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
  if (descriptor < 0) return false;
  folders_[descriptor] = folder;
  return true;
}

void DiskWatch::Watch(const std::string& folder) {
  // A lost folder is left for RetryLost, not watched again here.
  if (fd_ < 0 || lost_.count(folder) != 0) return;
  for (const auto& [descriptor, watched] : folders_) {
    if (watched == folder) return;
  }
  // A folder that is not there yet may come: retried like a lost one.
  if (!Add(folder)) lost_.insert(folder);
}

void DiskWatch::Unwatch(const std::string& folder) {
  lost_.erase(folder);
  for (auto it = folders_.begin(); it != folders_.end(); ++it) {
    if (it->second != folder) continue;
    inotify_rm_watch(fd_, it->first);
    folders_.erase(it);
    return;
  }
}

DiskChanges DiskWatch::ReadChanges() {
  DiskChanges changes;
  if (fd_ < 0) return changes;
  alignas(inotify_event) char buffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero or an error other than EINTR, including the empty-queue EAGAIN, ends the drain.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      // The header is copied out. The name follows it in len bytes padded with NULs, and strnlen
      // cuts off that padding.
      std::memcpy(&event, buffer + at, sizeof event);
      const std::size_t length = event.len;
      const char* nameStart = buffer + at + static_cast<ssize_t>(sizeof event);
      at += static_cast<ssize_t>(sizeof event + length);
      // An overflow event names no watch, so it only sets the flag.
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        changes.overflow = true;
        continue;
      }
      const auto folder = folders_.find(event.wd);
      if (folder == folders_.end()) continue;
      // Removing the watch makes the kernel queue IN_IGNORED for it, which later runs the lost
      // branch below.
      if ((event.mask & IN_MOVE_SELF) != 0) {
        // The watch follows the folder to its new path: ours is elsewhere now.
        inotify_rm_watch(fd_, event.wd);
      }
      if ((event.mask & IN_IGNORED) != 0) {
        // Removed or moved away: what is left at the path is read again, and
        // the path is watched again once a folder is there.
        lost_.insert(folder->second);
        changes.reread.push_back(folder->second);
        folders_.erase(folder);
        continue;
      }
      // Events about the folder itself carry no name.
      if (length == 0) continue;
      const std::string name(nameStart, strnlen(nameStart, length));
      std::vector<std::string>& names = changes.names[folder->second];
      // Repeated names are dropped, so the first-seen order is kept.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  return changes;
}

// Each lost folder that can be watched again moves from lost_ to folders_ and is returned. Those
// that still fail stay lost.
std::vector<std::string> DiskWatch::RetryLost() {
  std::vector<std::string> back;
  for (auto it = lost_.begin(); it != lost_.end();) {
    if (Add(*it)) {
      back.push_back(*it);
      it = lost_.erase(it);
    } else {
      ++it;
    }
  }
  return back;
}

}  // namespace zelvor::lsp
