// The processing log's line writers.
#include "PackageTestFixture.h"
#include "StringFormat.h"

TEST_F(PackageTest, LogLinesAndSourceSafeStatusLines) {
    EXPECT_FALSE(LogLine("dropped\n"));
    OpenProcessingLog();
    EXPECT_TRUE(LogLine("100% done %s\n"));
    LogLine("SourceSafe: Opening...\n");
    LogLine("SourceSafe: Ready\n");
    EXPECT_EQ(LogText(), "100% done %s\r\nSourceSafe: Ready\r\n");
    LogAppend("next\r\n");
    EXPECT_EQ(LogText(), "100% done %s\r\nnext\r\n");

    SetRemainingFiles(3);
    LogLine("SourceSafe: Check Out...\n");
    EXPECT_EQ(LogText(), "100% done %s\r\nnext\r\nSourceSafe: Check Out...\r\n( 3 files remaining )\r\n");
    SetRemainingFiles(-1);
    LogLine("done\n");
    EXPECT_EQ(LogText(), "100% done %s\r\nnext\r\ndone\r\n");
    CloseProcessingLog();
    EXPECT_EQ(ui.finishedLogs.back(), "100% done %s\r\nnext\r\ndone\r\n");
    EXPECT_EQ(base::Format("%s-%d", std::string(3000, 'a').c_str(), 7), std::string(3000, 'a') + "-7");
}

TEST_F(PackageTest, WarningSoundPlaysAtMostOnceAndOnlyBeforeAnErrorBox) {
    for (int i = 0; i < 500; ++i) InfoBox("info");
    for (int i = 0; i < 500; ++i) WarningBox("warn");
    EXPECT_TRUE(ui.sounds.empty());
    for (int i = 0; i < 2000; ++i) ErrorBox("error");
    ASSERT_LE(ui.sounds.size(), 1u);
    if (!ui.sounds.empty()) {
        EXPECT_EQ(ui.sounds[0], "k:\\util\\overlay.bin");
        EXPECT_GE(ui.boxesBeforeSound, 1000u);
        EXPECT_EQ(ui.boxes[ui.boxesBeforeSound].caption, "Error");
    }
}
