// A drag step on the design of 5,000 objects under Xvfb, with real X input:
// after each XTest move of a selected wall, a watcher of the screen never
// finds the step half shown (the old outline erased, the new one not yet
// drawn), and every step reaches the screen whole.
#include <gtest/gtest.h>

#include <algorithm>

#include "x11_drag_scene.h"

using namespace x11test;

TEST(X11DragStep, EachStepOfAWallDragReachesTheScreenWhole) {
    DragScene scene;
    const std::string failed = scene.Start();
    ASSERT_EQ(failed, "");
    int halfShown = 0, unfinished = 0;
    std::vector<double> latencies;
    for (int step = 0; step < 16; ++step) {
        const bool lower = step % 2 == 0;
        scene.Move(lower);
        const auto moved = std::chrono::steady_clock::now();
        // Watched until the step shows whole (a deadline for a loaded
        // machine, not a time it must keep to), and a little longer.
        bool whole = false;
        auto until = moved + kPatience;
        while (std::chrono::steady_clock::now() < until) {
            const auto seen = scene.Read();
            if (seen == scene.Base()) ++halfShown;
            if (!whole && seen == scene.At(lower)) {
                whole = true;
                latencies.push_back(std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - moved)
                                        .count());
                until = std::chrono::steady_clock::now() + 30ms;
            }
        }
        unfinished += !whole;
    }
    scene.Release();
    EXPECT_EQ(halfShown, 0) << "screens seen with the old outline erased and the new one not drawn";
    EXPECT_EQ(unfinished, 0) << "steps that never showed whole";
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        std::printf("median time from the move to the whole step on the screen: %.2f ms\n",
                    latencies[latencies.size() / 2]);
    }
}
