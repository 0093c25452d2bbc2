// The few file-system services the working folder needs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvor {

// The entry names of a folder in byte-wise order, hidden ones included;
// nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> ListFolder(const std::string& folder);

// What a file that reports no size (procfs, sysfs) is read up to.
inline constexpr std::size_t kUnsizedFileLimit = std::size_t{4} << 20;

// Larger files are not read at all (a sparse file can claim terabytes): no
// map comes near it, and the checker holds several times a file's size.
inline constexpr std::size_t kLargestFile = std::size_t{1} << 30;

// The outcome of reading a location file.
struct FileRead {
  std::optional<std::string> bytes;  // nothing when not read
  // Why a regular file could not be read; empty when it was read, and for
  // anything that is no regular file (a FIFO, a socket, a folder, a dangling
  // link), which is passed over.
  std::string problem;
};

// The content of a regular file (links followed), up to the size it had when
// it was opened, so that a file growing as fast as it is read still ends; a
// file that reports no size is read up to kUnsizedFileLimit. Anything else, a
// FIFO included, is never waited on. A file larger than kLargestFile is a
// problem ("File too large").
FileRead ReadRegularFile(const std::string& path);

// The outcome of reading a small file that is optional but, when there, must
// be a regular file of at most a given size.
struct SmallFileRead {
  enum class Status {
    kRead,           // bytes holds the content
    kMissing,        // no entry of that name
    kNotRegular,     // a folder, FIFO, socket or device: never opened
    kLinkToNothing,  // a link that leads nowhere or loops
    kTooLarge,       // larger than the limit
    kFailed,         // could not be read: problem says why
  };
  Status status = Status::kMissing;
  std::string bytes;
  std::string problem;
};

// The content of path when it is a regular file of at most limit bytes.
// Links are followed, as for maps, so that a world may link a shared file;
// but a link that leads nowhere is reported, not taken for a missing file.
// Never waits on a FIFO; a file that grows while it is read is still cut off
// at limit + 1 bytes.
SmallFileRead ReadSmallRegularFile(const std::string& path, std::size_t limit);

// The first line of a file, without its line end; nothing when the file cannot
// be read or its first line is longer than maxBytes.
std::optional<std::string> ReadFirstLine(const std::string& path, std::size_t maxBytes);

// Replaces path's content with text atomically: a temporary file in the same
// folder, flushed to disk, then renamed over it. False when it cannot.
bool ReplaceFileAtomically(const std::string& path, const std::string& text);

// path made absolute (against cwd when relative) and lexically normalised:
// no "." or ".." parts, no doubled separators, links not resolved; a folder
// path ends with "/".
std::string AbsoluteFolderPath(const std::string& path, const std::string& cwd);

// The extension test of a folder entry's name: its second "."-field,
// lowercased, is "loc" (a.loc, A.LOC, a.loc.old; not a.b.loc).
bool IsLocationFileName(std::string_view name);

// True when path names an existing folder (links followed).
bool IsFolder(const std::string& path);

}  // namespace zelvor
