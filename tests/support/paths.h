// Where the tests find the checkout's content, fixtures and game program. The paths are
// compiled into one file only, so every other test file compiles alike in any checkout and
// the compiler cache serves them all. Every test file gets this header on its command line.
#pragma once

namespace test_paths {
const char* content_dir();
const char* fixtures_dir();
const char* game_executable();
}  // namespace test_paths

#define RAVEN_DEFAULT_CONTENT_DIR (::test_paths::content_dir())
#define RAVEN_FIXTURES_DIR (::test_paths::fixtures_dir())
#define RAVEN_GAME_EXECUTABLE (::test_paths::game_executable())
