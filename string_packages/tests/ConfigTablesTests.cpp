// The .cfg reader and its tables.
#include "PackageTestFixture.h"

TEST_F(PackageTest, ConfigFillsTablesAndSettings) {
    WriteFile("t.cfg",
              "LANGUAGETABLE\r\n{\r\nenglish\r\nfrench\r\nbrazilian portuguese\r\n\r\njapanese\r\n}\r\n"
              "COLORTABLE\r\n{\r\nenglish 255 0 0\r\n}\r\n"
              "FLAGTABLE\r\n{\r\nNo_Translate\r\nNULL\r\nMenu\r\n}\r\n"
              "CONFIGTABLE\r\n{\r\n  $SPDIR   \"s:\\base\\skein\\strings\\\"  \r\n$sourcesafe_ini x.ini\r\n"
              "$sourcesafe_prj \"$/Game/\"\r\n$other \"ignored\"\r\n}\r\nstray line\r\n");
    ASSERT_TRUE(Config().Load(Path("t.cfg")));
    EXPECT_TRUE(Config().IsLoaded());
    EXPECT_EQ(Config().ConfigPath(), Path("t.cfg"));
    EXPECT_EQ(Config().LanguageName(0), "english");
    EXPECT_EQ(Config().LanguageName(2), "brazilian");  // first word only
    EXPECT_EQ(Config().LanguageName(3), "");
    EXPECT_EQ(Config().LanguageName(4), "japanese");
    EXPECT_TRUE(IsAsianLanguage(4));
    EXPECT_EQ(Config().FlagName(0), "No_Translate");
    EXPECT_EQ(Config().FlagName(1), "");
    EXPECT_EQ(Config().FlagName(2), "Menu");
    EXPECT_EQ(Config().PackageFolder(), "s:\\base\\skein\\strings\\");
    EXPECT_EQ(SS_IniPath(), "");  // no quotes: ignored
    EXPECT_EQ(SS_ProjectRoot(), "$/Game/");
}

TEST_F(PackageTest, ASecondConfigurationResetsEachTable) {
    Config().ParseText("LANGUAGETABLE\n{\nenglish\nfrench\ngerman\n}\nFLAGTABLE\n{\na\nb\nc\n}\n");
    Config().ParseText("LANGUAGETABLE\n{\nenglish\n}\n");
    EXPECT_EQ(Config().LanguageName(0), "english");
    EXPECT_EQ(Config().LanguageName(1), "");
    EXPECT_EQ(Config().FlagName(2), "c");  // a table not named again stays
}

TEST_F(PackageTest, RowsBeyondTheTablesAreIgnoredWithALogLine) {
    std::string text = "LANGUAGETABLE\n{\n";
    for (int i = 0; i < 18; ++i) text += "lang" + std::to_string(i) + "\n";
    text += "}\nFLAGTABLE\n{\n";
    for (int i = 0; i < 17; ++i) text += "flag" + std::to_string(i) + "\n";
    text += std::string(300, 'L') + "\n}\n";
    OpenProcessingLog();
    Config().ParseText(text);
    EXPECT_EQ(Config().LanguageName(10), "lang10");
    EXPECT_EQ(Config().LanguageName(15), "lang15");
    EXPECT_EQ(Config().LanguageName(16), "");
    EXPECT_EQ(Config().FlagName(15), "flag15");
    EXPECT_NE(LogText().find("(Config: language table holds only 16 names, \"lang16\" ignored)\r\n"),
              std::string::npos);
    EXPECT_NE(LogText().find("\"flag16\" ignored"), std::string::npos);
}

TEST_F(PackageTest, MissingConfigChangesNothing) {
    Config().SetLanguageName(1, "french");
    EXPECT_FALSE(Config().Load(Path("none.cfg")));
    EXPECT_EQ(Config().LanguageName(1), "french");
    EXPECT_FALSE(Config().IsLoaded());
    EXPECT_EQ(Config().ConfigPath(), "");
}

TEST_F(PackageTest, PackageFolderComesFromTheFileOrTheUser) {
    Config().SetPackageFolder("c:\\data\\skein\\menu.sp");
    EXPECT_EQ(Config().GetPackageFolder("", true), "c:\\data\\skein\\");
    Config().SetPackageFolder("c:/data/other/");
    EXPECT_EQ(Config().PackageFolder(), "c:/data/other/");

    Config().Clear();
    EXPECT_EQ(Config().GetPackageFolder("hint.sp", true), "");
    EXPECT_TRUE(ui.boxes.empty());
    ui.browseResult = "d:\\pk\\any.sp";
    EXPECT_EQ(Config().GetPackageFolder("hint.sp", false), "d:\\pk\\");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Information           ( this info box only appears once )");
    Config().SetPackageFolder("");
    ui.browseResult = "";
    EXPECT_EQ(Config().GetPackageFolder("hint.sp", false), "");
    EXPECT_EQ(ui.boxes.size(), 1u);  // once per run
}
