// File access through the C library's POSIX calls: C++ streams cannot open a
// file without blocking when it turns out to be a FIFO.
#include "workdir/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

namespace zelvor {
namespace {

// Owns one file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, reporting whether the close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Owns one open folder listing.
class FolderHandle {
 public:
  explicit FolderHandle(const std::string& path) : dir_(::opendir(path.c_str())) {}
  ~FolderHandle() {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

// Opens path for reading when it is a regular file (links followed); an
// invalid descriptor otherwise. O_NONBLOCK: opening a FIFO must not wait for
// a writer. size, when given, receives the file's size.
FileDescriptor OpenRegularFile(const std::string& path, off_t* size) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return FileDescriptor(-1);
  }
  if (size != nullptr) *size = info.st_size;
  return fd;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> ListFolder(const std::string& folder) {
  FolderHandle dir(folder);
  if (dir.get() == nullptr) return std::nullopt;
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  std::sort(names.begin(), names.end());  // std::string compares byte-wise
  return names;
}

FileRead ReadRegularFile(const std::string& path) {
  off_t size = 0;
  const FileDescriptor fd = OpenRegularFile(path, &size);
  if (!fd.valid()) {
    const int openError = errno;
    // Only a regular file that exists and could not be opened is a problem.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      return {std::nullopt, std::strerror(openError)};
    }
    return {};
  }
  if (static_cast<std::uintmax_t>(size) > kLargestFile) {
    return {std::nullopt, std::strerror(EFBIG)};
  }
  if (size > 0) {
    // Straight into the text, in one read unless the file shrinks or a
    // signal cuts it short.
    std::string content(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
      const ssize_t n = ::read(fd.get(), content.data() + done, content.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return {std::nullopt, std::strerror(errno)};
      }
      if (n == 0) break;  // the file shrank
      done += static_cast<std::size_t>(n);
    }
    content.resize(done);
    return {std::move(content), {}};
  }
  // A file with no size to report (a kernel's file): read to its end, up to
  // the limit.
  const std::size_t limit = kUnsizedFileLimit;
  std::string content;
  char buffer[1 << 16];
  while (content.size() < limit) {
    const std::size_t want = std::min(sizeof buffer, limit - content.size());
    const ssize_t n = ::read(fd.get(), buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {std::nullopt, std::strerror(errno)};
    }
    if (n == 0) break;  // the file shrank, or had no size to report
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return {std::move(content), {}};
}

SmallFileRead ReadSmallRegularFile(const std::string& path, std::size_t limit) {
  using Status = SmallFileRead::Status;
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {Status::kFailed, {}, std::strerror(errno)};
  }
  // What the entry leads to, looked at before it is opened: a device is
  // never opened at all.
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    const int error = errno;
    if (S_ISLNK(entry.st_mode) && (error == ENOENT || error == ELOOP || error == ENOTDIR)) {
      return {Status::kLinkToNothing, {}, std::strerror(error)};
    }
    return {Status::kFailed, {}, std::strerror(error)};
  }
  if (!S_ISREG(target.st_mode)) return {Status::kNotRegular, {}, {}};
  // O_NONBLOCK and a second look: it may have been swapped for a FIFO since.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return {Status::kFailed, {}, std::strerror(errno)};
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) return {Status::kFailed, {}, std::strerror(errno)};
  if (!S_ISREG(opened.st_mode)) return {Status::kNotRegular, {}, {}};
  if (static_cast<std::uintmax_t>(opened.st_size) > limit) return {Status::kTooLarge, {}, {}};
  std::string content(limit + 1, '\0');
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::read(fd.get(), content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {Status::kFailed, {}, std::strerror(errno)};
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > limit) return {Status::kTooLarge, {}, {}};
  content.resize(done);
  return {Status::kRead, std::move(content), {}};
}

std::optional<std::string> ReadFirstLine(const std::string& path, std::size_t maxBytes) {
  const FileDescriptor fd = OpenRegularFile(path, nullptr);
  if (!fd.valid()) return std::nullopt;
  std::string line;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    const std::string_view chunk(buffer, static_cast<std::size_t>(n));
    const std::size_t end = chunk.find('\n');
    line.append(chunk.substr(0, end));
    if (line.size() > maxBytes) return std::nullopt;
    if (end != std::string_view::npos) break;
  }
  return line;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& text) {
  std::string temp = path + ".XXXXXX";
  FileDescriptor fd(::mkstemp(temp.data()));
  if (!fd.valid()) return false;
  const bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  if (!fd.Close() || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::string AbsoluteFolderPath(const std::string& path, const std::string& cwd) {
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(cwd) / p;
  std::string normal = p.lexically_normal().string();
  if (normal.empty() || normal.back() != '/') normal.push_back('/');
  return normal;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace zelvor
