// The processing log's line writers.
#include "PackageTestFixture.h"
#include "StringFormat.h"

TEST_F(PackageTest, LogLinesAndSourceSafeStatusLines) {
    // With no log open the line is dropped and the result is false.
    EXPECT_FALSE(m_messages.LogLine("dropped\n"));
    m_messages.OpenProcessingLog();
    // Log text is taken as it is, never as a format: the percent signs must come out unchanged.
    // The plain line feed is stored as CR LF.
    EXPECT_TRUE(m_messages.LogLine("100% done %s\n"));
    m_messages.LogLine("SourceSafe: Opening...\n");
    // A status line replaces the status line at the end of the log, so "Opening..." disappears and
    // just "Ready" remains.
    m_messages.LogLine("SourceSafe: Ready\n");
    EXPECT_EQ(m_messages.LogText(), "100% done %s\r\nSourceSafe: Ready\r\n");
    // Ordinary text takes the place of a trailing status line in the same way, also when it comes
    // through the append call.
    m_messages.LogAppend("next\r\n");
    EXPECT_EQ(m_messages.LogText(), "100% done %s\r\nnext\r\n");

    // While a count is set, a status line carries a second line with the files remaining. The two
    // belong together, and the next line at 373 removes both.
    m_messages.SetRemainingFiles(3);
    m_messages.LogLine("SourceSafe: Check Out...\n");
    EXPECT_EQ(m_messages.LogText(), "100% done %s\r\nnext\r\nSourceSafe: Check Out...\r\n( 3 files remaining )\r\n");
    m_messages.SetRemainingFiles(-1);
    m_messages.LogLine("done\n");
    EXPECT_EQ(m_messages.LogText(), "100% done %s\r\nnext\r\ndone\r\n");
    m_messages.CloseProcessingLog();
    EXPECT_EQ(m_ui.finishedLogs.back(), "100% done %s\r\nnext\r\ndone\r\n");
    // The result must not be cut at some buffer size: 3000 letters and "-7" make 3002 characters.
    EXPECT_EQ(base::Format("%s-%d", std::string(3000, 'a').c_str(), 7), std::string(3000, 'a') + "-7");
}

// The draw is not seeded here, so the test accepts one sound or none and checks what must hold
// either way.
TEST_F(PackageTest, WarningSoundPlaysAtMostOnceAndOnlyBeforeAnErrorBox) {
    for (int i = 0; i < 500; ++i) m_messages.InfoBox("info");
    for (int i = 0; i < 500; ++i) m_messages.WarningBox("warn");
    EXPECT_TRUE(m_ui.sounds.empty());
    for (int i = 0; i < 2000; ++i) m_messages.ErrorBox("error");
    ASSERT_LE(m_ui.sounds.size(), 1u);
    if (!m_ui.sounds.empty()) {
        EXPECT_EQ(m_ui.sounds[0], "k:\\util\\overlay.bin");
        // The 1000 info and warning boxes come first, so a sound counted before that many boxes
        // would have been set off by one of them.
        EXPECT_GE(m_ui.boxesBeforeSound, 1000u);
        // The number of boxes shown before the sound is also the index of the box that followed
        // it.
        EXPECT_EQ(m_ui.boxes[m_ui.boxesBeforeSound].caption, "Error");
    }
}

namespace {

// Keeps a copy of the log the way a window does: from the changes reported.
class MirroringUI : public RecordingUI {
  public:
    void LogOpened() override { shown.clear(); }
    // The first "keep" characters stay and the rest is replaced by "added"; that is how a status
    // line vanishes from the copy. A value beyond the current length would make resize pad the
    // copy with zero characters, hence the check first.
    void LogChanged(size_t keep, std::string_view added) override {
        ASSERT_LE(keep, shown.size());
        shown.resize(keep);
        shown += added;
        largestAdded = std::max(largestAdded, added.size());
    }
    std::string shown;
    size_t largestAdded = 0;
};

}  // namespace

// The copy is compared after each line, so a wrong change report fails at the line that caused it
// and cannot be hidden by a later one.
TEST(LogChanges, WindowBuiltFromTheChangesMatchesTheLog) {
    MirroringUI ui;
    Messages messages(&ui);
    messages.OpenProcessingLog();
    const std::vector<std::string> lines = {"first\n",
                                            "SourceSafe: Opening...\n",
                                            "SourceSafe: Ready\n",
                                            "after status 100% %s %d\n",
                                            "tail SourceSafe: inline\n",
                                            "SourceSafe: last\n"};
    for (const std::string& line : lines) {
        messages.LogLine(line);
        EXPECT_EQ(ui.shown, messages.LogText()) << line;
    }
    // The status text is replaced from where "SourceSafe:" begins, even inside a line: "tail
    // SourceSafe: inline" followed by "SourceSafe: last" leaves "tail SourceSafe: last".
    EXPECT_EQ(ui.shown, "first\r\nafter status 100% %s %d\r\ntail SourceSafe: last\r\n");
    // A long log is reported line by line, never whole.
    for (int i = 0; i < 2000; ++i) messages.LogLine("line " + std::to_string(i) + "\n");
    EXPECT_EQ(ui.shown, messages.LogText());
    // The largest single report stays under 64 characters although the log has grown by 2000
    // lines, so the cost of a line does not rise with the log.
    EXPECT_LT(ui.largestAdded, 64u);
    messages.CloseProcessingLog();
}

TEST_F(PackageTest, SeededDrawPlaysTheSoundOnceBeforeTheFirstErrorBoxThatDrawsIt) {
    // A seed whose third draw is the one that plays (30 of 0..31).
    unsigned seed = 1;
    // Each seed gets a new generator, and the conditions run from left to right, so a match means
    // that exactly the first two draws miss and the third hits.
    for (;; ++seed) {
        std::minstd_rand draw(seed);
        if (draw() % 32 != 30 && draw() % 32 != 30 && draw() % 32 == 30) break;
    }
    m_messages.SeedSoundDraw(seed);
    // An info box must not use up a draw. If it did, the third draw would fall on the box "second"
    // and the sound would come one box early.
    m_messages.InfoBox("no draw");
    m_messages.ErrorBox("first");
    m_messages.ErrorBox("second");
    EXPECT_TRUE(m_ui.sounds.empty());
    m_messages.ErrorBox("third");
    ASSERT_EQ(m_ui.sounds, std::vector<std::string>{"k:\\util\\overlay.bin"});
    // The info box and the first two error boxes come before the sound. The box "third" follows
    // it, at index 3.
    EXPECT_EQ(m_ui.boxesBeforeSound, 3u);
    ASSERT_EQ(m_ui.boxes.size(), 4u);
    EXPECT_EQ(m_ui.boxes[3].caption, "Error");
    // Never again in the object's life, whatever the draw gives.
    for (int i = 0; i < 2000; ++i) m_messages.ErrorBox("more");
    EXPECT_EQ(m_ui.sounds.size(), 1u);
}
