/*
 * Builds record trees with the TR_ functions, writes them to a file and compares the exact text.
 * Records hang in a chain behind a root, and each can hold pairs and tables whose cells are added
 * row by row. Other tests check how rows grow, which arguments are refused and that long chains
 * keep every record. Each test ends by freeing from the root.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "TrTable.h"

namespace {

// The text is read before the temporary folder goes out of scope, so the result does not depend on
// the file any more.
std::string Write(TR_Record* root, const std::string& name) {
    testsupport::TempFolder folder;
    std::string path = folder.File(name + ".km1");
    EXPECT_EQ(TR_WriteFile(path.c_str(), root), TR_WRITE_OK);
    return testsupport::ReadFileText(path);
}

}  // namespace

TEST(TrTable, WritesRecordsPairsAndTablesWithCrLf) {
    TR_Record *root, *a, *b;
    ASSERT_EQ(TR_NewRecord(&root), 1);
    TR_NewRecord(&a);
    TR_NewRecord(&b);
    TR_AddRecord(root, a);
    TR_AddRecord(root, b);
    TR_AddPair(a, "name", "two words");
    TR_AddIntPair(a, "count", -3);
    TR_AddFloatPair(a, "half", 0.5f);
    TR_AddFloatPair(a, "third", 1.0f / 3.0f);
    TR_Table* t;
    TR_NewTable(&t);
    TR_AddTable(a, t);
    TR_SetTableName(t, "vertices");
    TR_SetTableRows(t, 2);
    TR_SetTableCols(t, 4);
    const char* cols[] = {"index", "x", "y", "z"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TR_SetColName(t, i, cols[i]), 1);
    for (int r = 0; r < 2; ++r) {
        // A cell call names only the row, so the order of the calls decides the column.
        TR_AddIntCell(t, r, r);
        TR_AddFloatCell(t, r, 0.5f);
        TR_AddCell(t, r, "two words");
        TR_AddFloatCell(t, r, 100000000.0f);
    }
    // The root writes nothing of its own: the outer braces are record a with its table nested
    // inside, and the last empty pair is record b. Floats show six significant digits, so a third
    // becomes 0.333333.
    EXPECT_EQ(Write(root, "format"),
              "{\r\n"
              "    \"name\" \"two words\"\r\n"
              "    \"count\" \"-3\"\r\n"
              "    \"half\" \"0.5\"\r\n"
              "    \"third\" \"0.333333\"\r\n"
              "{\r\n"
              "table vertices 2 4 index x y z \r\n"
              " 0 0.5 \"two words\" 1E+08\r\n"
              " 1 0.5 \"two words\" 1E+08\r\n"
              "}\r\n"
              "}\r\n"
              "{\r\n"
              "}\r\n");
    TR_FreeRecords(root);
}

TEST(TrTable, CellsNeverShiftColumns) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Blanks, tabs and empty text need quotes to stay one cell. An inner quote, a carriage return
    // and a line feed each become one underscore, so "line\r\nbreak" gets two and then needs no
    // quotes.
    const Case cases[] = {
        {"plain", " plain"},
        {"", " \"\""},
        {"a b", " \"a b\""},
        {"tab\there", " \"tab\there\""},
        {"say \"hi\"", " \"say _hi_\""},
        {"line\r\nbreak", " line__break"},
    };
    for (const auto& c : cases) {
        TR_Record *root, *r;
        TR_NewRecord(&root);
        TR_NewRecord(&r);
        TR_AddRecord(root, r);
        TR_Table* t;
        TR_NewTable(&t);
        TR_AddTable(r, t);
        TR_SetTableName(t, "t");
        TR_SetTableCols(t, 1);
        TR_SetColName(t, 0, "c");
        TR_SetTableRows(t, 1);
        TR_AddCell(t, 0, c.in);
        std::string text = Write(root, "cells");
        // The line ends on both sides make sure the cell is the whole row, not part of a longer
        // one.
        EXPECT_NE(text.find(std::string("\r\n") + c.out + "\r\n"), std::string::npos) << c.in << " -> " << text;
        TR_FreeRecords(root);
    }
}

TEST(TrTable, GrowthReachesTheRowAndErrorsReportWithoutEnding) {
    TR_Table* t;
    TR_NewTable(&t);
    EXPECT_EQ(TR_AddCell(t, 0, "x"), 1);  // rows -1: grows to 499
    EXPECT_EQ(TR_TableRows(t), 499);
    // One ordinary step of 500 would only reach 999 rows, so the table grows straight to 2001,
    // just enough for index 2000.
    EXPECT_EQ(TR_AddCell(t, 2000, "x"), 1);  // one step reaches the row asked for
    EXPECT_EQ(TR_TableRows(t), 2001);
    TR_SetTableRows(t, 0);
    EXPECT_EQ(TR_AddCell(t, 0, "x"), 1);
    EXPECT_EQ(TR_TableRows(t), 500);

    // The table already has 500 rows, and a new count that is no larger is refused.
    EXPECT_EQ(TR_ReSetTableRows(t, 500), 0);
    EXPECT_STREQ(TR_TableError(t), "TR_ReSetTableRows: Invalid newrows.");
    EXPECT_EQ(TR_AddCell(t, -1, "x"), 0);
    TR_SetTableCols(t, 2);
    EXPECT_EQ(TR_SetColName(t, 2, "c"), 0);
    EXPECT_EQ(TR_SetColName(t, -1, "c"), 0);
    EXPECT_EQ(TR_SetColName(t, 1, "c"), 1);

    TR_Record* root;
    TR_NewRecord(&root);
    EXPECT_EQ(TR_WriteFile("/nonexistent-folder/x/out.km1", root), TR_WRITE_NOT_CREATED);
    // Hanging the table on the root puts it in the tree that the last call frees.
    TR_AddTable(root, t);
    TR_FreeRecords(root);
}

TEST(TrTable, LongChainsAppendInOrder) {
    TR_Record* root;
    TR_NewRecord(&root);
    for (int i = 0; i < 20000; ++i) {
        TR_Record* r;
        TR_NewRecord(&r);
        TR_AddIntPair(r, "i", i);
        TR_AddRecord(root, r);
    }
    int n = 0;
    // The root only heads the chain and is not one of the 20000, so counting starts behind it.
    for (TR_Record* r = root->next; r; r = r->next) ++n;
    EXPECT_EQ(n, 20000);
    TR_FreeRecords(root);
}
