// The parameter-set and null records on nodes: layouts, keys, and records that
// do not hold what they say.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HostScene.h"
#include "XsiAppData.h"
#include "XsiCustom.h"
#include "XsiKeywords.h"
#include "XsiModel.h"
#include "XsiRecords.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Appends v low byte first by shifting, so the expected bytes don't depend on the machine's own
// byte order. (uint32_t)-2 becomes FE FF FF FF.
void Put(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((unsigned char)(v >> (8 * i)));
}
// A text is its 32-bit length and then its characters, with no terminator. "Game" takes 4 + 4 = 8
// bytes.
void Put(Bytes& b, const std::string& s) {
    Put(b, (uint32_t)s.size());
    b.insert(b.end(), s.begin(), s.end());
}

void AddText(CXSICustomPSet& set, const char* name, const char* value) {
    auto* v = new CTextPSetVariant;
    v->SetName(name);
    v->m_Value.Set(value);
    set.m_Values.Append(v);
}
// V is named by the caller and T is deduced from the value, so the assignment to m_value converts
// where the two types differ.
template <class V, class T>
void AddScalar(CXSICustomPSet& set, const char* name, T value) {
    auto* v = new V;
    v->SetName(name);
    v->m_value = value;
    set.m_Values.Append(v);
}

// Must stay in step with GameSetBytes, which spells out the same five values by hand in the same
// order. The "Model." prefix is there to be dropped when the record is built.
void FillGameSet(CXSICustomPSet& set) {
    set.m_Name.Set("Model.Game");
    set.m_Propagation.Set("NODE");
    AddText(set, "shader", "metal");
    AddScalar<CBooleanPSetVariant>(set, "solid", true);
    AddScalar<CIntegerPSetVariant>(set, "count", -2);
    AddScalar<CSmallIntegerPSetVariant>(set, "small", 7);
    AddScalar<CFloatPSetVariant>(set, "weight", 0.5);
    // The count is a field of its own that the tests set by hand. Here it equals the five values
    // appended; DeclaredCountAndListDisagree sets it to something else.
    set.m_nDeclaredCount = 5;
}

// Expected record for FillGameSet, 129 bytes in all. The set name, propagation and count fill
// bytes 0 to 19, then each parameter is its name, a type, a data size and the data. For a text the
// length doubles as the data size.
Bytes GameSetBytes() {
    Bytes b;
    Put(b, std::string("Game"));
    Put(b, std::string("NODE"));
    Put(b, 5u);
    Put(b, std::string("shader"));
    Put(b, (uint32_t)PSET_TEXT);
    Put(b, std::string("metal"));
    Put(b, std::string("solid"));
    Put(b, (uint32_t)PSET_BOOLEAN);
    Put(b, 1u);
    b.push_back(1);
    Put(b, std::string("count"));
    Put(b, (uint32_t)PSET_INTEGER);
    Put(b, 4u);
    Put(b, (uint32_t)-2);
    Put(b, std::string("small"));
    Put(b, (uint32_t)PSET_SMALL_INTEGER);
    Put(b, 4u);
    Put(b, 7u);
    Put(b, std::string("weight"));
    Put(b, (uint32_t)PSET_FLOAT);
    Put(b, 8u);
    // The double is copied as it lies in memory, not shifted out like the integers, so these eight
    // bytes follow the byte order of the machine running the test.
    const double half = 0.5;
    const auto* p = reinterpret_cast<const unsigned char*>(&half);
    b.insert(b.end(), p, p + 8);
    return b;
}

TEST(XsiRecords, PSetRecordLayoutByteForByte) {
    CXSICustomPSet set;
    FillGameSet(set);
    EXPECT_EQ(BuildPSetRecord(set), GameSetBytes());
}

TEST(XsiRecords, PSetNamesLoseTheirFirstPrefixOnly) {
    struct Case {
        const char* name;
        const char* stored;
    };
    // The cut is at the first dot: "a.b.c" keeps "b.c", and "Trailing." has nothing left after its
    // dot. A null name is stored like an empty one.
    const Case cases[] = {
        {"Model.Game", "Game"}, {"a.b.c", "b.c"}, {"Plain", "Plain"}, {nullptr, ""}, {"", ""}, {"Trailing.", ""},
    };
    for (const Case& c : cases) {
        CXSICustomPSet set;
        set.m_Name.Set(c.name);
        XsiPSetRecord record;
        const Bytes b = BuildPSetRecord(set);
        // The "(none)" stands in for the null name, since a null char pointer must not be streamed
        // into the message.
        ASSERT_TRUE(ReadPSetRecord(b.data(), b.size(), record)) << (c.name ? c.name : "(none)");
        EXPECT_EQ(record.m_name, c.stored);
        // An empty set is its 12 header bytes and its two texts.
        EXPECT_EQ(b.size(), 12 + std::strlen(c.stored));
    }
}

TEST(XsiRecords, PSetRecordReadsBackWhatWasBuilt) {
    CXSICustomPSet set;
    FillGameSet(set);
    const Bytes b = BuildPSetRecord(set);
    XsiPSetRecord record;
    ASSERT_TRUE(ReadPSetRecord(b.data(), b.size(), record));
    EXPECT_EQ(record.m_name, "Game");
    EXPECT_EQ(record.m_propagation, "NODE");
    EXPECT_EQ(record.m_declaredCount, 5);
    ASSERT_EQ(record.m_parameters.size(), 5u);
    EXPECT_EQ(record.m_parameters[0].m_name, "shader");
    EXPECT_EQ(std::string(record.m_parameters[0].m_data.begin(), record.m_parameters[0].m_data.end()), "metal");
    // Braces make this one byte of value 1. Parentheses would make it one byte of value 0.
    EXPECT_EQ(record.m_parameters[1].m_data, Bytes{1});
    double weight = 0;
    ASSERT_EQ(record.m_parameters[4].m_data.size(), 8u);
    // m_data holds raw bytes, so the double is copied out rather than read through a cast pointer.
    // The size is asserted first because the copy takes eight bytes.
    std::memcpy(&weight, record.m_parameters[4].m_data.data(), 8);
    EXPECT_EQ(weight, 0.5);
}

// The record is as long as what it holds: a declared count above the list
// writes only the values there, one below it only that many.
TEST(XsiRecords, DeclaredCountAndListDisagree) {
    struct Case {
        int declared;
        size_t written;
    };
    // Declared 9 over a list of five writes five, declared 2 writes the first two, and 0 writes
    // none. The declared number itself is stored unchanged, so a reader can't take it as the
    // number of parameters present.
    for (const Case c : {Case{9, 5}, Case{2, 2}, Case{0, 0}}) {
        CXSICustomPSet set;
        FillGameSet(set);
        set.m_nDeclaredCount = c.declared;
        const Bytes b = BuildPSetRecord(set);
        XsiPSetRecord record;
        ASSERT_TRUE(ReadPSetRecord(b.data(), b.size(), record)) << c.declared;
        EXPECT_EQ(record.m_declaredCount, c.declared);
        EXPECT_EQ(record.m_parameters.size(), c.written);
    }
}

TEST(XsiRecords, HostileRecordsAreRefused) {
    const Bytes good = GameSetBytes();
    // Every cut inside a field is refused; cuts between parameters read those before.
    for (size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + n);
        XsiPSetRecord record;
        // A cut at 20 ends right after the count and one at 43 right after "shader", so a read may
        // succeed there. Even the longest cut, 128 bytes, lacks the last byte of "weight", so five
        // parameters can't come back.
        if (ReadPSetRecord(cut.data(), cut.size(), record)) EXPECT_LT(record.m_parameters.size(), 5u) << n;
    }

    struct Case {
        const char* what;
        size_t at;  // byte offset of a 32-bit field to replace
        uint32_t value;
    };
    // Offsets follow GameSetBytes and move if it changes. The first parameter's name length is at
    // 20, so its type is at 20 + 4 + 6 = 30. The sizes of the boolean and the integer are at 56
    // and 74. Eight bytes for the boolean would still fit in the record, so that case rests on the
    // size not suiting the type.
    const Case cases[] = {
        {"set name longer than the record", 0, 0xFFFFFFFFu},
        {"propagation longer than the record", 8, 1000},
        {"parameter name longer than the record", 20, 0x7FFFFFFFu},
        {"unknown type", 30, 9},
        {"text longer than the record", 34, 64},
        {"boolean of eight bytes", 56, 8},
        {"integer of two bytes", 74, 2},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        // Overwrites the four bytes in place, low byte first as Put writes them, so the record
        // keeps its length and only the one field is wrong.
        for (int i = 0; i < 4; ++i) bad[c.at + i] = (unsigned char)(c.value >> (8 * i));
        XsiPSetRecord record;
        EXPECT_FALSE(ReadPSetRecord(bad.data(), bad.size(), record)) << c.what;
    }
    XsiPSetRecord record;
    // A null pointer is refused even when the length given with it is not zero.
    EXPECT_FALSE(ReadPSetRecord(nullptr, 4, record));
}

TEST(XsiRecords, NullRecordKeepsTheWholeName) {
    CSINull null;
    null.m_Name.Set("Scene.Null1");
    const Bytes b = BuildNullRecord(null.GetName());
    Bytes expected;
    Put(expected, std::string("Scene.Null1"));
    EXPECT_EQ(b, expected);
    std::string name;
    ASSERT_TRUE(ReadNullRecord(b.data(), b.size(), name));
    EXPECT_EQ(name, "Scene.Null1");
    // No name gives a zero length and no characters, the same four bytes as an empty text.
    EXPECT_EQ(BuildNullRecord(nullptr), Bytes(4, 0));
    // The record is 4 + 11 = 15 bytes. These lengths are no data, a cut inside the length field,
    // and a name one character short.
    for (size_t n : {0u, 3u, 14u}) EXPECT_FALSE(ReadNullRecord(b.data(), n, name)) << n;
}

TEST(XsiRecords, RecordsOnNodesUnderTheirKeys) {
    HostScene scene;
    HostNode* node = scene.CreateNode("Box01");

    CXSICustomPSet first;
    FillGameSet(first);
    // The constructor stores the record on the node, and the temporary is gone after this line.
    // The checks below read it through other objects.
    CPSetAppData(first, node, 0);
    CXSICustomPSet second;
    second.m_Name.Set("Other");
    CPSetAppData(second, node, 0);  // replaces the first
    CSINull null;
    null.m_Name.Set("Scene.Null1");
    CNullAppData(null, node, 0);

    CPSetAppData psets;
    CNullAppData nulls;
    EXPECT_EQ(psets.SuperClassID(), 0xB60u);
    EXPECT_EQ(psets.ClassID(), Class_ID(0x22bd6d16, 0x7fbe3d5e));
    EXPECT_EQ(nulls.ClassID(), Class_ID(0x641d768c, 0x2b5010bf));

    AppDataChunk* chunk = psets.GetRecord(node, 0);
    ASSERT_NE(chunk, nullptr);
    XsiPSetRecord record;
    ASSERT_TRUE(ReadPSetRecord(chunk->data, chunk->length, record));
    EXPECT_EQ(record.m_name, "Other");
    // The second argument selects a record, and only number 0 was stored.
    EXPECT_EQ(psets.GetRecord(node, 1), nullptr);
    // One parameter set and one null record: the second set took the place of the first instead of
    // adding a chunk, and the null record, under its own class ID, left it alone.
    EXPECT_EQ(node->AppData().size(), 2u);

    AppDataChunk* nullChunk = nulls.GetRecord(node, 0);
    ASSERT_NE(nullChunk, nullptr);
    std::string name;
    ASSERT_TRUE(ReadNullRecord(nullChunk->data, nullChunk->length, name));
    EXPECT_EQ(name, "Scene.Null1");
}

}  // namespace
