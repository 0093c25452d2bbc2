// The Load command: choose the working folder and read its location files.
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/checker.h"
#include "core/orbit_index.h"
#include "core/text.h"
#include "core/text_decode.h"
#include "workdir/file_access.h"

namespace zelvor {
namespace {

std::string CurrentFolder() {
  std::error_code error;
  const auto cwd = std::filesystem::current_path(error);
  return error ? std::string("/") : cwd.string();
}

// The map files names of folder read and decoded on up to `threads`
// threads, each file whole on one; in the order of names.
std::vector<FileRead> ReadMapFiles(const std::string& folder, const std::vector<std::string>& names,
                                   unsigned threads) {
  std::vector<FileRead> reads(names.size());
  std::atomic<std::size_t> next{0};
  std::mutex failing;
  std::exception_ptr failure;  // the first thread's failure, passed on to the caller
  const auto readFiles = [&] {
    try {
      for (std::size_t i = next++; i < names.size(); i = next++) {
        FileRead read = ReadRegularFile(folder + names[i]);
        if (read.bytes) read.bytes = DecodeFileBytes(std::move(*read.bytes));
        reads[i] = std::move(read);
      }
    } catch (...) {
      next = names.size();
      const std::lock_guard<std::mutex> lock(failing);
      if (!failure) failure = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < std::min<std::size_t>(threads, names.size()); ++t) {
      helpers.emplace_back(readFiles);
    }
    readFiles();
  }
  if (failure) std::rethrow_exception(failure);
  return reads;
}

}  // namespace

bool IsLocationFileName(std::string_view name) {
  return Lowercase(NthField(name, '.', 2)) == "loc";
}

void Checker::LoadCommand(const FolderChooser& chooseFolder) {
  LoadWorkingDir();
  ChooseAndLoadFolder(chooseFolder);
  if (loaded) SaveWorkingDir();
}

void Checker::ChooseAndLoadFolder(const FolderChooser& chooseFolder) {
  const std::string& start =
      !foldername.empty() && IsFolder(foldername) ? foldername : documentsFolder_;
  const std::optional<std::string> chosen = chooseFolder(start);
  // A cancel keeps what was loaded, but a Test does nothing until a load.
  if (!chosen) {
    loaded = false;
    return;
  }
  FolderLoad(*chosen);
}

void Checker::FolderLoad(std::string_view folder) {
  foldername = AbsoluteFolderPath(std::string(folder), CurrentFolder());

  // A folder that cannot be listed is taken as one without entries.
  const std::vector<std::string> entries =
      ListFolder(foldername).value_or(std::vector<std::string>{});
  if (!entries.empty()) {
    BeginLoad();
    std::vector<std::string> names;
    for (const std::string& name : entries) {
      if (IsLocationFileName(name)) names.push_back(name);
    }
    if (threads_ > 1 && names.size() > 1) {
      std::vector<FileRead> reads = ReadMapFiles(foldername, names, threads_);
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (!reads[i].problem.empty()) view_.UnreadableFile(names[i], reads[i].problem);
        if (reads[i].bytes) AddDecodedFile(std::move(names[i]), std::move(*reads[i].bytes));
      }
    } else {
      for (std::string& name : names) {
        // Anything but a readable regular file is passed over.
        FileRead read = ReadRegularFile(foldername + name);
        if (!read.problem.empty()) view_.UnreadableFile(name, read.problem);
        if (read.bytes) AddLoadedFile(std::move(name), std::move(*read.bytes));
        Yield();
      }
    }
  }
  loaded = true;
}

void Checker::LoadTexts(std::string_view folder, std::vector<MapFileText> files) {
  foldername = folder;
  if (!foldername.empty() && foldername.back() != '/') foldername.push_back('/');
  // As a folder load: a folder without entries leaves what was loaded.
  if (!files.empty()) {
    BeginLoad();
    for (MapFileText& file : files) {
      AddLoadedFile(std::move(file.name), std::move(file.bytes));
      Yield();
    }
  }
  loaded = true;
}

void Checker::BeginLoad() {
  ResetVars();
  orbitIndex_.reset();
  LocationFile.clear();
  LocationFileName.clear();
  view_.ClearFileList();
  view_.ClearReport();
  DisplayWorkingDir();
}

void Checker::AddLoadedFile(std::string name, std::string bytes) {
  AddDecodedFile(std::move(name), DecodeFileBytes(std::move(bytes)));
}

void Checker::AddDecodedFile(std::string name, std::string text) {
  LocationFile.push_back(std::move(text));
  LocationFileName.push_back(std::move(name));
  const std::string_view title = FirstQuotedText(LocationFile.back());
  view_.AddFileRow(title.empty() ? std::string_view("Untitled") : title);
}

}  // namespace zelvor
