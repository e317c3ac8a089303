/*
 * Checks that a handle finds its object only under the right kind and until it is freed, even
 * after its slot is reused.
 */
#include "core/handles.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Handles, StaleHandlesNeverFindANewObject) {
    int a = 1, b = 2;
    uintptr_t ha = AllocHandle(HandleKind::Pen, &a);
    EXPECT_EQ(LookupHandle(ha, HandleKind::Pen), &a);
    EXPECT_EQ(LookupHandle(ha, HandleKind::Brush), nullptr);  // wrong kind
    FreeHandle(ha);
    EXPECT_EQ(LookupHandle(ha, HandleKind::Pen), nullptr);
    FreeHandle(ha);  // double free is harmless
    // Churn so that the slot is reused: the old value still finds nothing.
    for (int i = 0; i < 5000; ++i) FreeHandle(AllocHandle(HandleKind::Pen, &b));
    uintptr_t hb = AllocHandle(HandleKind::Pen, &b);
    // A reused slot must give a new value, or the stale handle would find b.
    EXPECT_NE(hb, ha);
    EXPECT_EQ(LookupHandle(ha, HandleKind::Pen), nullptr);
    FreeHandle(hb);
}

TEST(Handles, ValuesStayClearOfSpecialWindowConstants) {
    int a = 0;
    uintptr_t h = AllocHandle(HandleKind::Window, &a);
    // Stays above 0xFFFF, the value of HWND_BROADCAST, and still fits in 32 bits.
    EXPECT_GT(h, 0xFFFFu);
    EXPECT_LT(h, uintptr_t(1) << 32);
    EXPECT_EQ(LookupHandle(0, HandleKind::Window), nullptr);
    EXPECT_EQ(LookupHandle(0xFFFF, HandleKind::Window), nullptr);
    FreeHandle(h);
}
