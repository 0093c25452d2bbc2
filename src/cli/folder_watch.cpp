/*
 * Runs watch mode on Linux. The constructor blocks SIGINT and SIGTERM and reads them through a
 * signalfd, while one inotify descriptor reports entry changes for every folder given to Add, each
 * tied to the caller's id in watches_. Wait sleeps in PollOnce until ReadEvents turns some event
 * into a changed or lost id, then keeps gathering until a quiet gap or the overall limit. Folders
 * that go away are dropped from watches_, so Watched falls. StopSignalsEndProgram lifts the block
 * around a check, and its destructor restores it before Wait runs again.
 */
#include "cli/folder_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "workdir/file_access.h"

namespace zelvor {
namespace {

// A change is taken as finished once nothing more has happened for this
// long; an editor's save (write, rename, remove the backup) then gives one
// check instead of several. A steady stream of changes is still checked at
// least every kMostDelay.
constexpr int kQuietMs = 150;
// Counted from the end of the first wait, this bounds how long gathering goes on even if events
// never pause.
constexpr auto kMostDelay = std::chrono::milliseconds(2000);

// Events on entries of the folder; ReadEvents counts them only when they name a location file.
constexpr std::uint32_t kEntryEvents =
    IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// The watched folder itself removed, renamed or unmounted: its id goes to lost and its watch ends.
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

// Several events for one folder then yield a single id in changed or lost.
void AddOnce(std::vector<std::size_t>& ids, std::size_t id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

FolderWatch::FolderWatch() {
  const sigset_t stopSignals = StopSignals();
  if (sigprocmask(SIG_BLOCK, &stopSignals, nullptr) != 0) {
    error_ = std::strerror(errno);
    return;
  }
  // The signals were blocked just before, so they stay pending and become readable here instead of
  // ending the process.
  signals_ = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signals_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (inotify_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  ok_ = true;
}

FolderWatch::~FolderWatch() {
  if (inotify_ >= 0) ::close(inotify_);
  if (signals_ >= 0) ::close(signals_);
}

bool FolderWatch::Add(std::size_t id, const std::string& folder) {
  const int descriptor =
      inotify_add_watch(inotify_, folder.c_str(), kEntryEvents | kFolderGone | IN_ONLYDIR);
  if (descriptor < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  watches_.push_back({descriptor, id});
  return true;
}

std::size_t FolderWatch::Watched() const { return watches_.size(); }

int FolderWatch::PollOnce(int timeoutMs) {
  // A readable signalfd makes PollOnce return -1 even when events are also ready, so a stop is
  // never delayed by changes.
  pollfd fds[2] = {{signals_, POLLIN, 0}, {inotify_, POLLIN, 0}};
  int ready = 0;
  do {
    ready = ::poll(fds, 2, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return -1;
  if (fds[0].revents != 0) return -1;
  return fds[1].revents != 0 ? 1 : 0;
}

bool FolderWatch::ReadEvents(Changes& changes) {
  // Being nonblocking, the descriptor is read until EAGAIN empties it; one read may hold several
  // variable-length events.
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(inotify_, buffer, sizeof buffer);
    if (got < 0) return errno == EAGAIN || errno == EINTR;
    if (got == 0) return true;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      inotify_event event;
      // The name follows the fixed header and takes event.len bytes; event.len is 0 when the event
      // concerns the folder itself.
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      at += sizeof event + event.len;
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        // Events were lost: any folder may have changed.
        for (const Watch& watch : watches_) AddOnce(changes.changed, watch.id);
        continue;
      }
      // IN_IGNORED means the kernel has already removed the watch.
      const bool gone = (event.mask & (kFolderGone | IN_IGNORED)) != 0;
      const bool entryChanged =
          (event.mask & kEntryEvents) != 0 && event.len != 0 && IsLocationFileName(name);
      if (!gone && !entryChanged) continue;
      for (auto it = watches_.begin(); it != watches_.end();) {
        if (it->descriptor != event.wd) {
          ++it;
          continue;
        }
        if (gone) {
          AddOnce(changes.lost, it->id);
          // Erasing shrinks Watched(), which ends main's watch loop once no folder is left.
          it = watches_.erase(it);
        } else {
          AddOnce(changes.changed, it->id);
          ++it;
        }
      }
      // A watch the kernel already removed (IN_IGNORED) is not removed again.
      if (gone && (event.mask & IN_IGNORED) == 0) inotify_rm_watch(inotify_, event.wd);
    }
  }
}

FolderWatch::Changes FolderWatch::Wait() {
  Changes changes;
  // A stop still hands back the ids gathered so far.
  const auto stopped = [&changes] {
    changes.stop = true;
    return changes;
  };
  // Sleep until the first change that matters.
  while (changes.changed.empty() && changes.lost.empty()) {
    // Events that match no watch or name no location file leave both lists empty, so the loop
    // sleeps again.
    if (PollOnce(-1) < 0 || !ReadEvents(changes)) return stopped();
  }
  // Gather what follows closely.
  const auto latest = std::chrono::steady_clock::now() + kMostDelay;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        latest - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Example: with events every 100 ms, each wait of up to 150 ms finds more, until the 2000 ms
    // limit; a 150 ms gap ends gathering sooner.
    const int ready = PollOnce(static_cast<int>(std::min<long long>(kQuietMs, left.count())));
    if (ready < 0) return stopped();
    // A failed read ends gathering without a stop, returning what was collected.
    if (ready == 0 || !ReadEvents(changes)) break;
  }
  // A folder that went away is not checked again.
  for (const std::size_t id : changes.lost) {
    // A folder in both lists counts only as lost.
    changes.changed.erase(std::remove(changes.changed.begin(), changes.changed.end(), id),
                          changes.changed.end());
  }
  return changes;
}

StopSignalsEndProgram::StopSignalsEndProgram() {
  const sigset_t stopSignals = StopSignals();
  // A signal that is already pending is delivered at once on unblocking, ending the program.
  sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
}

StopSignalsEndProgram::~StopSignalsEndProgram() {
  const sigset_t stopSignals = StopSignals();
  // Blocked again, later signals stay pending for Wait's signalfd.
  sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
}

}  // namespace zelvor
