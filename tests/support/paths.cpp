/*
 * Hands out three path macros, fixed at build time, through plain functions.
 */
#include "support/paths.h"

namespace test_paths {

const char* content_dir() { return RAVEN_TEST_CONTENT_DIR; }
const char* fixtures_dir() { return RAVEN_TEST_FIXTURES_DIR; }
const char* game_executable() { return RAVEN_TEST_GAME_EXECUTABLE; }

}  // namespace test_paths
