/*
 * Builds records in memory as linked lists and writes them out as text. Callers create a root
 * record, chain others to it, and attach pairs and tables; a record then owns what was attached,
 * and TR_FreeRecords releases the whole chain. TR_WriteFile starts at root->next, so the root
 * serves as list head and its own pairs and tables are not written. Failures answer 0 and leave
 * their reason on the record or table concerned.
 */
#include "TrTable.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "SaveFile.h"
#include "StringFormat.h"

// Pairs keep the order in which they were added, and a repeated name is kept as a second pair.
struct TR_Pair {
    std::string name, value;
    TR_Pair* next = nullptr;
};

struct TR_Table {
    std::string type = "table";
    std::string name;
    // Tells a table without a name, written as "", from one whose name was set.
    bool named = false;
    // -1 means not set. Once cols is set, it equals the size of colNames, which TR_SetColName
    // relies on.
    int rows = -1;
    int cols = -1;
    std::vector<std::string> colNames;
    // One string per row, to which cells are appended, so a row's cells must be added from left to
    // right.
    std::vector<std::string> rowText;
    TR_Table* next = nullptr;
    std::string error;  // why the last operation on the table failed
};

namespace {

// Keeps why an operation failed on the object it was asked of (if any).
template <class T>
int Error(T* object, const char* text) {
    if (object) object->error = text;
    return 0;
}

const char* Str(const char* s) {
    return s ? s : "";
}

// A cell never splits or joins columns: quotes and line breaks become '_',
// a cell with a blank or tab is quoted and an empty one is written as "".
std::string CellText(const char* text) {
    std::string s = Str(text);
    bool blank = false;
    for (char& c : s) {
        if (c == '"' || c == '\r' || c == '\n') c = '_';
        if (c == ' ' || c == '\t') blank = true;
    }
    // A cell "my box" is written with quotes around it, while "box" stays bare.
    if (s.empty() || blank) return "\"" + s + "\"";
    return s;
}

}  // namespace

// Success does not clear the text, so read it only after a call has answered 0. The pointer
// belongs to the record and must not outlive it.
const char* TR_RecordError(const TR_Record* rec) {
    return rec ? rec->error.c_str() : "";
}
const char* TR_TableError(const TR_Table* table) {
    return table ? table->error.c_str() : "";
}

void* SafeMalloc(unsigned long size) {
    // malloc(0) may return null; asking for one byte keeps null for real exhaustion.
    return std::malloc(size ? size : 1);
}

int TR_NewRecord(TR_Record** rec) {
    if (!rec) return 0;
    *rec = new (std::nothrow) TR_Record;
    return *rec ? 1 : 0;
}

int TR_AddRecord(TR_Record* chain, TR_Record* rec) {
    if (!chain || !rec || chain == rec) return Error(chain, "TR_AddRecord: invalid record.");
    // tail is only a shortcut; the walk goes on from there in case more records were linked behind
    // it. rec must not be in the chain already, or the links form a ring and later walks never
    // end.
    TR_Record* end = chain->tail ? chain->tail : chain;
    while (end->next) end = end->next;
    end->next = rec;
    chain->tail = rec;
    return 1;
}

int TR_AddPair(TR_Record* rec, const char* name, const char* value) {
    if (!rec) return 0;
    try {
        auto* p = new TR_Pair;
        p->name = Str(name);
        p->value = Str(value);
        if (rec->lastPair)
            rec->lastPair->next = p;
        else
            rec->pairs = p;
        rec->lastPair = p;
    } catch (const std::bad_alloc&) {
        return Error(rec, "TR_AddPair: Unable to allocate memory.");
    }
    return 1;
}

int TR_AddIntPair(TR_Record* rec, const char* name, int value) {
    return TR_AddPair(rec, name, base::Format("%d", value).c_str());
}

int TR_AddFloatPair(TR_Record* rec, const char* name, float value) {
    // %G keeps six significant digits: 1234567 is stored as 1.23457E+06.
    return TR_AddPair(rec, name, base::Format("%G", (double)value).c_str());
}

int TR_NewTable(TR_Table** table) {
    if (!table) return 0;
    *table = new (std::nothrow) TR_Table;
    return *table ? 1 : 0;
}

// The record takes ownership, so a table may be added to one record only, and only once; a second
// time would free it twice.
int TR_AddTable(TR_Record* rec, TR_Table* table) {
    if (!rec || !table) return Error(rec, "TR_AddTable: invalid record or table.");
    if (rec->lastTable)
        rec->lastTable->next = table;
    else
        rec->tables = table;
    rec->lastTable = table;
    return 1;
}

int TR_SetTableName(TR_Table* table, const char* name) {
    if (!table) return 0;
    table->name = Str(name);
    table->named = true;
    return 1;
}

int TR_SetTableCols(TR_Table* table, int count) {
    if (!table || count < 0) return Error(table, "TR_SetTableCols: Invalid column count.");
    try {
        // assign drops column names set earlier, so names are set after the count.
        table->colNames.assign((size_t)count, std::string());
    } catch (const std::bad_alloc&) {
        return Error(table, "TR_SetTableCols: Unable to allocate memory.");
    }
    // Set only after the allocation worked, so cols never promises more names than exist.
    table->cols = count;
    return 1;
}

int TR_SetTableRows(TR_Table* table, int count) {
    // -1 is accepted and puts the table back to "not set"; any count discards the cells already
    // there.
    if (!table || count < -1) return Error(table, "TR_SetTableRows: Invalid row count.");
    try {
        table->rowText.assign(count > 0 ? (size_t)count : 0, std::string());
    } catch (const std::bad_alloc&) {
        return Error(table, "TR_SetTableRows: Unable to allocate memory.");
    }
    table->rows = count;
    return 1;
}

int TR_SetColName(TR_Table* table, int index, const char* name) {
    // Before TR_SetTableCols cols is -1, so every index is refused.
    if (!table || index < 0 || index >= table->cols) return Error(table, "TR_SetColName: Invalid column index.");
    table->colNames[(size_t)index] = Str(name);
    return 1;
}

int TR_ReSetTableRows(TR_Table* table, int rows) {
    // Rows can only grow here; existing cells stay, unlike with TR_SetTableRows.
    if (!table || rows <= 0 || rows <= table->rows) return Error(table, "TR_ReSetTableRows: Invalid newrows.");
    try {
        table->rowText.resize((size_t)rows);
    } catch (const std::bad_alloc&) {
        return Error(table, "TR_ReSetTableRows: Unable to reallocate memory.");
    }
    table->rows = rows;
    return 1;
}

int TR_AddCell(TR_Table* table, int row, const char* text) {
    if (!table || row < 0) return Error(table, "TR_AddCell: Invalid row.");
    if (row >= table->rows) {
        // Growing in steps of 500 avoids a resize for each row: with 10 rows, row 10 gives 510
        // rows, and row 2000 gives 2001. The grown count goes into the file and unused rows become
        // empty lines, so set the count beforehand where it matters.
        int grown = table->rows + 500;
        if (grown <= row) grown = row + 1;
        if (!TR_ReSetTableRows(table, grown)) return 0;
    }
    try {
        std::string& r = table->rowText[(size_t)row];
        r += ' ';
        r += CellText(text);
    } catch (const std::bad_alloc&) {
        return Error(table, "TR_AddCell: Unable to allocate memory.");
    }
    return 1;
}

int TR_AddIntCell(TR_Table* table, int row, int value) {
    return TR_AddCell(table, row, base::Format("%d", value).c_str());
}

int TR_AddFloatCell(TR_Table* table, int row, float value) {
    return TR_AddCell(table, row, base::Format("%G", (double)value).c_str());
}

int TR_TableRows(const TR_Table* table) {
    return table ? table->rows : -1;
}

int TR_WriteFile(const char* path, TR_Record* root, std::string* why) {
    if (!path || !root) return 0;
    base::SaveFile f;
    auto failed = [&](int result) {
        if (why) *why = f.Error();
        return result;
    };
    if (!f.Open(path)) return failed(TR_WRITE_NOT_CREATED);
    try {
        std::string out;
        for (TR_Record* r = root->next; r; r = r->next) {
            out += "{\n";
            for (TR_Pair* p = r->pairs; p; p = p->next) out += "    \"" + p->name + "\" \"" + p->value + "\"\n";
            for (TR_Table* t = r->tables; t; t = t->next) {
                out += "{\n";
                // An unnamed table with 2 rows and columns a and b starts with: table "" 2 2 a b
                out += t->type + " " + (t->named ? t->name : std::string("\"\"")) + " " + std::to_string(t->rows) +
                       " " + std::to_string(t->cols) + " ";
                for (const auto& c : t->colNames) out += c + " ";
                out += "\n";
                for (const auto& row : t->rowText) out += row + "\n";
                out += "}\n";
            }
            out += "}\n";
            // Flushed between records once more than 1 MiB is waiting, so a single large record is
            // still held whole.
            if (out.size() > (1u << 20)) {
                if (!f.WriteText(out)) break;
                out.clear();
            }
        }
        f.WriteText(out);
    } catch (const std::bad_alloc&) {
        if (why) *why = "not enough memory";
        return TR_WRITE_FAILED;
    }
    // Covers failures of any earlier write, including the one that ended the loop.
    if (f.Failed() || !f.Commit()) return failed(TR_WRITE_FAILED);
    return TR_WRITE_OK;
}

void TR_FreeRecords(TR_Record* root) {
    while (root) {
        // The links are read before each delete, since they lie in the object being freed.
        TR_Record* next = root->next;
        for (TR_Pair* p = root->pairs; p;) {
            TR_Pair* n = p->next;
            delete p;
            p = n;
        }
        for (TR_Table* t = root->tables; t;) {
            TR_Table* n = t->next;
            delete t;
            t = n;
        }
        delete root;
        root = next;
    }
}
