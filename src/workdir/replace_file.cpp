#include "workdir/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "workdir/file_access.h"

namespace zelvor {
namespace {

ReplaceOutcome Failed(std::string problem) { return {ReplaceOutcome::kFailed, std::move(problem)}; }

std::string ErrorText(int error) { return std::strerror(error); }

// Whether the process may write to path, and its mode lets someone write:
// the superuser passes every permission check, but a file or folder whose
// mode has no write bit is read-only by its owner's choice.
bool Writable(const std::string& path, const struct stat& info) {
  return (info.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Closes and removes a temporary file unless it was renamed.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string pattern) : path_(std::move(pattern)) {
    fd_ = ::mkstemp(path_.data());
    made_ = fd_ >= 0;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (made_ && !kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void Keep() { kept_ = true; }
  bool Made() const { return made_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool made_ = false;
  bool kept_ = false;
};

}  // namespace

ReplaceOutcome ReplaceFileBytes(const std::string& path, std::string_view expected,
                                std::string_view bytes) {
  // The file itself, where a link leads: the link stays a link.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  if (!resolved) return Failed(ErrorText(errno));
  const std::string real = resolved.get();
  struct stat info {};
  if (::stat(real.c_str(), &info) != 0) return Failed(ErrorText(errno));
  if (!S_ISREG(info.st_mode)) return Failed("not a regular file");
  if (info.st_nlink > 1) return Failed("it has other hard links, which would keep the old text");
  if (!Writable(real, info)) return Failed("the file is read-only");
  const std::string folder = real.substr(0, real.rfind('/') + 1);
  struct stat folderInfo {};
  if (::stat(folder.c_str(), &folderInfo) != 0) return Failed(ErrorText(errno));
  if (!Writable(folder, folderInfo)) return Failed("the folder is read-only");

  // Not a map name, so that a load meanwhile passes it over.
  TemporaryFile temporary(folder + ".zelvor-fix-XXXXXX");
  if (!temporary.Made()) return Failed(ErrorText(errno));
  if (!WriteAll(temporary.fd(), bytes) || ::fsync(temporary.fd()) != 0 ||
      ::fchmod(temporary.fd(), info.st_mode & 07777) != 0) {
    return Failed(ErrorText(errno));
  }
  // Owner and group kept where allowed (a superuser fixing another's map).
  if (::fchown(temporary.fd(), info.st_uid, info.st_gid) != 0) {
    // Not allowed for others: the file is then the fixer's own.
  }
  if (!temporary.Close()) return Failed(ErrorText(errno));

  // Changed since it was read: left to whoever changed it.
  const FileRead now = ReadRegularFile(real);
  if (!now.bytes || *now.bytes != expected) return {ReplaceOutcome::kChangedOnDisk, {}};
  if (::rename(temporary.path().c_str(), real.c_str()) != 0) return Failed(ErrorText(errno));
  temporary.Keep();
  // The rename itself made lasting, where the folder can be synced.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {ReplaceOutcome::kReplaced, {}};
}

}  // namespace zelvor
