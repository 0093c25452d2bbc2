// The page drawn with maps on several threads is the page drawn on one.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/checker.h"
#include "drawing/page_view.h"
#include "support/random_world.h"

namespace zelvor::drawing {
namespace {

// Draws the whole page into an in-memory stream, running the checker's test command on the given
// number of threads, and returns the bytes written.
std::string Page(const std::vector<MapFileText>& files, unsigned threads) {
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* out = ::open_memstream(&bytes, &size);
  {
    PageView page(out, "/w/", 0);
    Checker checker(page, CheckerEnvironment{});
    checker.SetThreads(threads);
    checker.LoadTexts("/w/", files);
    checker.TestCommand();
    page.Finish();
  }
  std::fclose(out);
  std::string text(bytes, size);
  std::free(bytes);
  return text;
}

TEST(PageThreads, DrawTheSamePageAsOneThread) {
  // A fixed seed gives the same sixty worlds on every run.
  std::mt19937 random(1212);
  for (int world = 0; world < 60; ++world) {
    const std::vector<MapFileText> files = test_support::RandomWorld(random);
    const std::string one = Page(files, 1);
    ASSERT_EQ(Page(files, 2), one) << "world " << world;
    ASSERT_EQ(Page(files, 5), one) << "world " << world;
  }
}

}  // namespace
}  // namespace zelvor::drawing
