// Copies what the drawing needs out of a checker that has just tested a file.
#pragma once

#include <vector>

#include "drawing/map_model.h"

namespace zelvor {
class Checker;
}

namespace zelvor::drawing {

// The file under test of checker (call from CheckerView::FileTested), with
// the findings the view collected for it. Exits are those the link rule
// reads, judged as the link and one-way rules judge them. The model's texts
// are views into checker's fields: valid until it tests the next file.
MapModel CaptureMap(const Checker& checker, std::vector<MapFinding> findings);

}  // namespace zelvor::drawing
