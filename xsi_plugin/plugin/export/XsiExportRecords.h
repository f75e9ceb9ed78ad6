// What the exporter writes from a node's records and its material: custom
// parameter sets, null children and the generated shader-name set.
#pragma once

#include <string>
#include <string_view>

#include "XsiWriter.h"
#include "max.h"

// The name of the parameter set the exporter generates.
extern const char kXsiShaderPSetName[];  // "Game"

// SI_Null with the name as given, or without one.
void WriteNull(CXsiWriter& writer, std::string_view name, int indent);

// XSI_CustomPSet from a parameter-set record; false (nothing written) for a
// record that does not hold what it says.
bool WriteCustomPSet(CXsiWriter& writer, const AppDataChunk& chunk, int indent);
// SI_Null from a null record (its name after the first '.'); false as above.
bool WriteNullRecord(CXsiWriter& writer, const AppDataChunk& chunk, int indent);

// The value of the generated set: the node's texture path, lower case with
// '\' separators, after the first occurrence of the strip text (lower case,
// '\' separators) when it holds one. False when the node has no bitmap
// texture.
bool ShaderPSetValue(INode* node, const char* stripText, std::string& value);
// The generated "Game" set; nothing without a bitmap texture.
void WriteShaderPSet(CXsiWriter& writer, INode* node, const char* stripText, int indent);

// Whether one of the node's parameter-set records is named name, or one of
// its null records, as written (so a generated template it holds is not
// written twice).
bool HasPSetRecordNamed(INode* node, std::string_view name);
bool HasNullRecordNamed(INode* node, std::string_view name);
