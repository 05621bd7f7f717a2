// Test main for tests that draw text: the font engine runs for the whole test run.
#include "platform/text/FontEngine.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    lumigraf::FontEngineSession fonts;
    return RUN_ALL_TESTS();
}
