// The .cfg reader and its tables.
#include "PackageTestFixture.h"

TEST_F(PackageTest, ConfigFillsTablesAndSettings) {
    // The blank row still uses up an index, which puts japanese at 4 and not 3. NULL likewise
    // holds flag index 1 with an empty name. The $SPDIR line tests blanks around the setting,
    // upper case in its key and a backslash right before the closing quote, which must not act as
    // an escape.
    WriteFile("t.cfg",
              "LANGUAGETABLE\r\n{\r\nenglish\r\nfrench\r\nbrazilian portuguese\r\n\r\njapanese\r\n}\r\n"
              "COLORTABLE\r\n{\r\nenglish 255 0 0\r\n}\r\n"
              "FLAGTABLE\r\n{\r\nNo_Translate\r\nNULL\r\nMenu\r\n}\r\n"
              "CONFIGTABLE\r\n{\r\n  $SPDIR   \"s:\\base\\skein\\strings\\\"  \r\n$sourcesafe_ini x.ini\r\n"
              "$sourcesafe_prj \"$/Game/\"\r\n$other \"ignored\"\r\n}\r\nstray line\r\n");
    ASSERT_TRUE(m_config.Load(Path("t.cfg")));
    EXPECT_TRUE(m_config.IsLoaded());
    EXPECT_EQ(m_config.ConfigPath(), Path("t.cfg"));
    EXPECT_EQ(m_config.LanguageName(0), "english");
    EXPECT_EQ(m_config.LanguageName(2), "brazilian");  // first word only
    EXPECT_EQ(m_config.LanguageName(3), "");
    EXPECT_EQ(m_config.LanguageName(4), "japanese");
    EXPECT_TRUE(IsAsianLanguage(4, m_config));
    EXPECT_EQ(m_config.FlagName(0), "No_Translate");
    EXPECT_EQ(m_config.FlagName(1), "");
    EXPECT_EQ(m_config.FlagName(2), "Menu");
    EXPECT_EQ(m_config.PackageFolder(), "s:\\base\\skein\\strings\\");
    EXPECT_EQ(m_sourceSafe.SS_IniPath(), "");  // no quotes: ignored
    EXPECT_EQ(m_sourceSafe.SS_ProjectRoot(), "$/Game/");
}

TEST_F(PackageTest, ASecondConfigurationResetsEachTable) {
    m_config.ParseText("LANGUAGETABLE\n{\nenglish\nfrench\ngerman\n}\nFLAGTABLE\n{\na\nb\nc\n}\n");
    // Naming a table again empties it first; otherwise french and german would survive at 1 and 2.
    m_config.ParseText("LANGUAGETABLE\n{\nenglish\n}\n");
    EXPECT_EQ(m_config.LanguageName(0), "english");
    EXPECT_EQ(m_config.LanguageName(1), "");
    EXPECT_EQ(m_config.FlagName(2), "c");  // a table not named again stays
}

TEST_F(PackageTest, RowsBeyondTheTablesAreIgnoredWithALogLine) {
    std::string text = "LANGUAGETABLE\n{\n";
    // Indexes 0 to 15 fit, so lang16 is the first row to be dropped.
    for (int i = 0; i < 18; ++i) text += "lang" + std::to_string(i) + "\n";
    text += "}\nFLAGTABLE\n{\n";
    for (int i = 0; i < 17; ++i) text += "flag" + std::to_string(i) + "\n";
    // The 300-character row comes after 17 flags, so it too falls past the end of the table.
    text += std::string(300, 'L') + "\n}\n";
    // The log has to be open before parsing, as the test reads the lines about ignored rows from
    // it.
    m_messages.OpenProcessingLog();
    m_config.ParseText(text);
    EXPECT_EQ(m_config.LanguageName(10), "lang10");
    EXPECT_EQ(m_config.LanguageName(15), "lang15");
    EXPECT_EQ(m_config.LanguageName(16), "");
    EXPECT_EQ(m_config.FlagName(15), "flag15");
    EXPECT_NE(m_messages.LogText().find("(Config: language table holds only 16 names, \"lang16\" ignored)\r\n"),
              std::string::npos);
    EXPECT_NE(m_messages.LogText().find("\"flag16\" ignored"), std::string::npos);
}

TEST_F(PackageTest, MissingConfigChangesNothing) {
    m_config.SetLanguageName(1, "french");
    EXPECT_FALSE(m_config.Load(Path("none.cfg")));
    // A failed load must leave earlier names alone and record no path.
    EXPECT_EQ(m_config.LanguageName(1), "french");
    EXPECT_FALSE(m_config.IsLoaded());
    EXPECT_EQ(m_config.ConfigPath(), "");
}

TEST_F(PackageTest, PackageFolderComesFromTheFileOrTheUser) {
    m_config.SetPackageFolder("c:\\data\\skein\\menu.sp");
    // The file name is cut off after the last separator, which stays in the result.
    EXPECT_EQ(m_config.GetPackageFolder("", true), "c:\\data\\skein\\");
    m_config.SetPackageFolder("c:/data/other/");
    EXPECT_EQ(m_config.PackageFolder(), "c:/data/other/");

    m_config.Clear();
    // With true as second argument an unknown folder gives an empty string and the user is not
    // asked. With false, as below, the information box and the file dialog follow.
    EXPECT_EQ(m_config.GetPackageFolder("hint.sp", true), "");
    EXPECT_TRUE(m_ui.boxes.empty());
    m_ui.browseResult = "d:\\pk\\any.sp";
    EXPECT_EQ(m_config.GetPackageFolder("hint.sp", false), "d:\\pk\\");
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].caption, "Information           ( this info box only appears once )");
    // With the folder empty again the user is asked a second time. The cancelled dialog gives an
    // empty result, and the count of boxes stays at 1.
    m_config.SetPackageFolder("");
    m_ui.browseResult = "";
    EXPECT_EQ(m_config.GetPackageFolder("hint.sp", false), "");
    EXPECT_EQ(m_ui.boxes.size(), 1u);  // once per run
}

TEST_F(PackageTest, ConfigLinesEndInLfCrLfOrALoneCr) {
    const char* endings[] = {"\n", "\r\n", "\r"};
    for (const char* end : endings) {
        SCOPED_TRACE(testing::PrintToString(end));
        // New objects for each line ending, so that tables filled in the previous round cannot
        // hide a failed parse.
        Messages messages;
        SourceSafe sourceSafe(messages);
        ConfigTables config(messages, sourceSafe);
        std::string text;
        // The empty entry becomes two line ends in a row. It must count as one blank row for each
        // ending: were CR and LF taken as separate ends, german would not land at index 2.
        for (const char* line : {"LANGUAGETABLE", "{", "english", "", "german", "}", "FLAGTABLE", "{", "null", "Menu",
                                 "}", "CONFIGTABLE", "{", "$spdir \"c:\\pk\\\"", "}"})
            text += std::string(line) + end;
        config.ParseText(text);
        EXPECT_EQ(config.LanguageName(0), "english");
        EXPECT_EQ(config.LanguageName(1), "");
        EXPECT_EQ(config.LanguageName(2), "german");
        // The lower-case null leaves the name empty just as NULL does.
        EXPECT_EQ(config.FlagName(0), "");
        EXPECT_EQ(config.FlagName(1), "Menu");
        EXPECT_EQ(config.PackageFolder(), "c:\\pk\\");
    }
}
