// FolderLoad: choose the working folder and read its location files.
#include <filesystem>
#include <string>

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

}  // namespace

bool IsLocationFileName(std::string_view name) {
  return Lowercase(NthField(name, '.', 2)) == "loc";
}

void Checker::FolderLoad() {
  const std::string& start =
      !foldername.empty() && IsFolder(foldername) ? foldername : documentsFolder_;
  const std::optional<std::string> chosen = view_.ChooseFolder(start);
  if (!chosen) {
    loaded = false;
    return;
  }
  foldername = AbsoluteFolderPath(*chosen, CurrentFolder());

  // A folder that cannot be listed is taken as one without entries.
  const std::vector<std::string> entries =
      ListFolder(foldername).value_or(std::vector<std::string>{});
  if (!entries.empty()) {
    BeginLoad();
    for (const std::string& name : entries) {
      if (IsLocationFileName(name)) {
        // Anything but a readable regular file is passed over.
        FileRead read = ReadRegularFile(foldername + name);
        if (!read.problem.empty()) view_.UnreadableFile(name, read.problem);
        if (read.bytes) AddLoadedFile(name, std::move(*read.bytes));
      }
      Yield();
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
  LocationFile.push_back(DecodeFileBytes(std::move(bytes)));
  LocationFileName.push_back(std::move(name));
  const std::string_view title = FirstQuotedText(LocationFile.back());
  view_.AddFileRow(title.empty() ? std::string_view("Untitled") : title);
}

}  // namespace zelvor
