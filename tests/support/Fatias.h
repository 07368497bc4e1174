#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

// A test program run as shards (scripts/testar-em-fatias.sh) has chosen its cases before the
// first one starts; a case that starts this program again for one named case must not pass its
// shard on, or the child may run nothing. Registered by the test programs' main.
class FatiasSoNestePrograma : public ::testing::Environment {
public:
    void SetUp() override
    {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
    }
};
