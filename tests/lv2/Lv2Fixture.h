// What the LV2 tests share: the world over the bundle's folder (the build
// folder's, or KANDREL_TEST_LV2_PATH for an installed tree), an in-process
// engine for expectations, and direct access to the state interface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugin/KandrelParameters.h"
#include "tests/lv2/Lv2TestHost.h"
#include "tests/support/TestPresetsFolder.h"

namespace kandrel::test {

// LV2_PATH for the tests: KANDREL_TEST_LV2_PATH when set, else the build's folder.
std::string TestLv2Path();

class Lv2Test : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static TLv2World& World() { return *FWorld; }

    // The program chunk the instance's state interface saves.
    static std::vector<uint8_t> SavedChunk(TLv2Instance& Instance);
    // Restores a program chunk through the instance's state interface.
    static void RestoreChunk(TLv2Instance& Instance, const std::vector<uint8_t>& Chunk);

    TTestPresetsFolder PresetsFolder;  // instances never see the user's init preset

private:
    static std::unique_ptr<TLv2World> FWorld;
};

inline int32_t ScaleIndex(int32_t Band) { return BandParameterIndex(Band, TParameterKind::VelocityScale); }

}  // namespace kandrel::test
