// The upcall tables' entries: unfilled they answer their neutral value, so a
// layer runs on its own; filled they pass the call through; and a table's
// walk reaches each entry by its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/upcalls.h"

namespace {

TEST(UpcallTable, AnUnfilledTableAnswersItsNeutralValues) {
    const ModelUpcalls table;  // as a program starts
    EXPECT_EQ(table.CurrentTool(), 0xFFFF);
    EXPECT_EQ(table.CheckWallOpenings(nullptr), 0);
    EXPECT_EQ(table.NewPlantInfo(7), nullptr);
    float x = 1, y = 2, z = 3;
    table.MouseToModelPoint(10, 20, &x, &y, &z, 1, nullptr, 1);  // does nothing
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1, 2, 3}));
    const Upcall<int16_t(int16_t)> undoCode{"GetToolUndoCode", -1};
    EXPECT_EQ(undoCode(5), -1);
}

int gSeen = 0;

TEST(UpcallTable, AFilledEntryPassesTheCallThroughUntilEmptied) {
    ModelUpcalls table;
    table.CheckWallOpenings = [](ObjectRecord* wall) { return wall ? 2 : 1; };
    table.InvalidatePlan = [] { ++gSeen; };
    ObjectRecord wall{};
    EXPECT_EQ(table.CheckWallOpenings(&wall), 2);
    EXPECT_EQ(table.CheckWallOpenings(nullptr), 1);
    gSeen = 0;
    table.InvalidatePlan();
    EXPECT_EQ(gSeen, 1);
    EXPECT_TRUE(table.CheckWallOpenings.Filled());
    table.CheckWallOpenings = nullptr;
    EXPECT_FALSE(table.CheckWallOpenings.Filled());
    EXPECT_EQ(table.CheckWallOpenings(&wall), 0);
}

TEST(UpcallTable, TheWalkNamesTheEntriesLeftUnfilled) {
    ModelUpcalls table;
    std::vector<std::string> all;
    table.ForEach([&](const auto& entry) { all.push_back(entry.Name()); });
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), "RebuildWall");
    EXPECT_EQ(all.back(), "CurrentTool");
    table.RebuildWall = [](ObjectRecord*) {};
    table.CurrentTool = [] { return uint16_t(200); };
    std::vector<std::string> unfilled;
    table.ForEach([&](const auto& entry) {
        if (!entry.Filled()) unfilled.push_back(entry.Name());
    });
    EXPECT_EQ(unfilled, std::vector<std::string>(all.begin() + 1, all.end() - 1));
}

}  // namespace
