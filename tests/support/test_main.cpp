// Test entry point: quiet developer log unless a test asks for it.
#include <gtest/gtest.h>

#include "engine/log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::set_log_echo(false);
    return RUN_ALL_TESTS();
}
