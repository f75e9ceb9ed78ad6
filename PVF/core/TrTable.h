// Key/value table writer: records of named string values and tables of
// space-separated cells, built in memory and written as one text file.
#pragma once

#include <string>

struct TR_Pair;
struct TR_Table;

struct TR_Record {
    TR_Pair* pairs = nullptr;  // first pair after the empty head
    TR_Pair* lastPair = nullptr;
    TR_Table* tables = nullptr;
    TR_Table* lastTable = nullptr;
    TR_Record* next = nullptr;
    TR_Record* tail = nullptr;  // last record known of a chain that starts here
    std::string error;          // why the last operation on the record failed
};

// Every operation answers 1 on success and 0 on an error; the record or
// table it was asked of then tells what went wrong (TR_RecordError,
// TR_TableError). Nothing here prints or ends the process.
int TR_NewRecord(TR_Record** rec);
int TR_AddRecord(TR_Record* chain, TR_Record* rec);
int TR_AddPair(TR_Record* rec, const char* name, const char* value);
int TR_AddIntPair(TR_Record* rec, const char* name, int value);
int TR_AddFloatPair(TR_Record* rec, const char* name, float value);
int TR_NewTable(TR_Table** table);
int TR_AddTable(TR_Record* rec, TR_Table* table);
int TR_SetTableName(TR_Table* table, const char* name);
int TR_SetTableCols(TR_Table* table, int count);
int TR_SetTableRows(TR_Table* table, int count);
int TR_SetColName(TR_Table* table, int index, const char* name);
int TR_AddCell(TR_Table* table, int row, const char* text);
int TR_AddIntCell(TR_Table* table, int row, int value);
int TR_AddFloatCell(TR_Table* table, int row, float value);
int TR_ReSetTableRows(TR_Table* table, int rows);

// Results of TR_WriteFile.
enum { TR_WRITE_OK = 1, TR_WRITE_NOT_CREATED = 0, TR_WRITE_FAILED = -2 };
// Writes every record chained after the root (CR LF line ends) through a
// temporary file beside the target; on a failed write the target is untouched.
// why (if given) says why a write failed.
int TR_WriteFile(const char* path, TR_Record* root, std::string* why = nullptr);

// Frees a record chain with all its pairs and tables.
void TR_FreeRecords(TR_Record* root);

// Allocation that answers null when memory is exhausted.
void* SafeMalloc(unsigned long size);

// Why the last operation on a record or table failed ("" when none did).
const char* TR_RecordError(const TR_Record* rec);
const char* TR_TableError(const TR_Table* table);

// Row count of a table (-1 until set), for callers and tests.
int TR_TableRows(const TR_Table* table);
