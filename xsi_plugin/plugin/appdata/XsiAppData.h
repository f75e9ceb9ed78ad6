// The records a node keeps as app-data chunks for the parameter sets and null
// children of an imported model, read back by the exporter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "max.h"

class CXSICustomPSet;
class CSINull;

constexpr Class_ID kPSetAppDataClassId(0x22bd6d16, 0x7fbe3d5e);
constexpr Class_ID kNullAppDataClassId(0x641d768c, 0x2b5010bf);

class CXsiAppData {
  public:
    virtual ~CXsiAppData() = default;
    virtual Class_ID ClassID() = 0;
    virtual SClass_ID SuperClassID() { return APPDATA_SUPER_CLASS_ID; }
    // The chunk under this class's key with the index as sub id, or null; the
    // node keeps it.
    virtual AppDataChunk* GetRecord(INode* node, uint32_t index);
    // Replaces any chunk under the key and sub id with a copy of the bytes.
    virtual void StoreRecord(INode* node, uint32_t index, const void* data, size_t length);
};

class CPSetAppData : public CXsiAppData {
  public:
    CPSetAppData() = default;
    // Stores the set's record on the node.
    CPSetAppData(const CXSICustomPSet& set, INode* node, uint32_t index);
    Class_ID ClassID() override { return kPSetAppDataClassId; }
};

class CNullAppData : public CXsiAppData {
  public:
    CNullAppData() = default;
    CNullAppData(const CSINull& null, INode* node, uint32_t index);
    Class_ID ClassID() override { return kNullAppDataClassId; }
};
