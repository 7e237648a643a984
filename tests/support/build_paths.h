// Where a test program finds the checkout's files and the build's output. The build writes the paths
// into one small file per program and puts this header before every test file, so that no path stands
// on the other files' compile lines, which the shared compiler cache would then keep apart for every
// checkout.
#pragma once

namespace dravik::testing {
const char* TestsDirectory();    // tests/ of the checkout
const char* SourceDirectory();   // the checkout
const char* ContentDirectory();  // the content the program reads (the checkout's or the build's); may be empty
const char* ShotsDirectory();    // where pictures go; may be empty
}  // namespace dravik::testing

#define DRAVIK_TESTS_DIR (::dravik::testing::TestsDirectory())
#define DRAVIK_SOURCE_DIR (::dravik::testing::SourceDirectory())
#define DRAVIK_CONTENT_DIR (::dravik::testing::ContentDirectory())
#define DRAVIK_SHOTS_DIR (::dravik::testing::ShotsDirectory())
