/*
 * Stores records on scene nodes as app-data chunks. Each constructor builds the bytes of its
 * record and passes them to StoreRecord, where ClassID() already resolves to the class under
 * construction and so picks its key.
 */
#include "XsiAppData.h"

#include <cstring>
#include <vector>

#include "XsiModel.h"
#include "XsiRecords.h"

AppDataChunk* CXsiAppData::GetRecord(INode* node, uint32_t index) {
    return node ? node->GetAppDataChunk(ClassID(), SuperClassID(), index) : nullptr;
}

void CXsiAppData::StoreRecord(INode* node, uint32_t index, const void* data, size_t length) {
    if (!node) return;
    node->RemoveAppDataChunk(ClassID(), SuperClassID(), index);
    // The node takes the block over, so it must come from the host's allocator. An empty record
    // still gets one byte.
    void* block = MAX_malloc(length ? length : 1);
    if (!block) return;
    if (length) std::memcpy(block, data, length);
    node->AddAppDataChunk(ClassID(), SuperClassID(), index, (uint32_t)length, block);
}

CPSetAppData::CPSetAppData(const CXSICustomPSet& set, INode* node, uint32_t index) {
    const std::vector<unsigned char> record = BuildPSetRecord(set);
    StoreRecord(node, index, record.data(), record.size());
}

CNullAppData::CNullAppData(const CSINull& null, INode* node, uint32_t index) {
    const std::vector<unsigned char> record = BuildNullRecord(null.GetName());
    StoreRecord(node, index, record.data(), record.size());
}
