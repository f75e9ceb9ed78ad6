// The byte layouts of the records a node keeps for what the host has no place
// for: custom parameter sets and null children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CXSICustomPSet;

struct XsiPSetParameter {
    std::string m_name;
    int32_t m_type = 0;  // the value kinds of the parameter sets (PSET_...)
    std::vector<unsigned char> m_data;
};

struct XsiPSetRecord {
    std::string m_name;         // after the set's first '.'
    std::string m_propagation;  // empty when there is none
    int32_t m_declaredCount = 0;
    std::vector<XsiPSetParameter> m_parameters;
};

// The record of a parameter set: as long as what it holds, no byte unset.
// Values the declared count announces but the set lacks are not written.
std::vector<unsigned char> BuildPSetRecord(const CXSICustomPSet& set);
std::vector<unsigned char> BuildNullRecord(const char* name);

// Every count and length is checked against the record's size before it is
// read; false for a record that does not hold what it says. Parameters the
// declared count announces past the record's end are not there.
bool ReadPSetRecord(const void* data, size_t length, XsiPSetRecord& out);
bool ReadNullRecord(const void* data, size_t length, std::string& name);
