// The HTML page of zelvor-check --format=html: one self-contained page (no
// network, inline CSS, SVG and script) with, per folder, its working directory and
// verdict, a world view of the space map's orbits and every map with its
// findings and drawing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/map_model.h"

namespace zelvor::drawing {

// What the world view needs of a map.
struct WorldEntry {
  std::string fileName;
  std::string title;
  std::string anchor;  // the id of its section
  bool spaceMap = false;
  std::string orbitMap;
  std::string orbitNumber;
  bool orbitLeadsNowhere = false;  // its orbit reference was reported as not found
  std::size_t errors = 0;          // findings, for the overview
  std::size_t warnings = 0;
  std::size_t rooms = 0;
  std::vector<std::pair<std::string, std::string>> locations;  // space map: number, name
};

// Everything before the first folder, and after the last.
std::string PageHead();
std::string PageTail();

// One map's section: title, file name, findings and drawing. anchor is the
// section's id, unique in the page; room ids start with it.
void AppendMapSection(std::string& out, const MapModel& map, std::string_view anchor);
WorldEntry WorldEntryOf(const MapModel& map, std::string anchor);

// A folder's section is written as its run goes: its head, then its maps'
// sections in test order, then its tail: the verdict (the report's closing
// words) and the world view, which the page shows above the maps.
std::string FolderHead(std::string_view workingDirectory);
std::string FolderTail(std::string_view verdict, bool errors, const std::vector<WorldEntry>& world);

}  // namespace zelvor::drawing
