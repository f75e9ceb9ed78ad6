#include <gtest/gtest.h>

#include <cstring>

#include "max.h"
#include "PluginFrame.h"
#include "PluginFrameTestsResource.h"

// One program, one module state: the cases run in order.
TEST(PluginFrame, HandleStringsAndOnceOnlyControls) {
    EXPECT_EQ(LoadResourceString(IDS_FIRST_TEXT), nullptr);  // no module handle yet
    HINSTANCE self = GetModuleHandleA(nullptr);
    EXPECT_TRUE(DllMain(self, DLL_PROCESS_ATTACH, nullptr));
    EXPECT_EQ(CustomControlsInitCount(), 1);
    EXPECT_EQ(hInstance, self);

    const char* a = LoadResourceString(IDS_FIRST_TEXT);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a, "first text");
    const char* b = LoadResourceString(IDS_SECOND_TEXT);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);  // a buffer for each id: both texts can be used together
    EXPECT_STREQ(a, "first text");
    EXPECT_STREQ(b, "second text");
    EXPECT_EQ(LoadResourceString(IDS_FIRST_TEXT), a);
    EXPECT_EQ(LoadResourceString(IDS_MISSING), nullptr);
    const char* longText = LoadResourceString(IDS_LONG_TEXT);
    ASSERT_NE(longText, nullptr);
    EXPECT_EQ(std::strlen(longText), 255u);

    // A later call stores its handle but leaves the controls alone.
    HINSTANCE other = reinterpret_cast<HINSTANCE>(GetModuleHandleA("kernel32.dll"));
    EXPECT_TRUE(DllMain(other, DLL_THREAD_ATTACH, nullptr));
    EXPECT_EQ(hInstance, other);
    EXPECT_EQ(CustomControlsInitCount(), 1);
    EXPECT_TRUE(DllMain(self, DLL_THREAD_DETACH, nullptr));
    EXPECT_EQ(hInstance, self);
    EXPECT_EQ(CustomControlsInitCount(), 1);
}
