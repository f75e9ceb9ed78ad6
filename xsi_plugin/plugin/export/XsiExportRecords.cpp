/*
 * Turns a node's stored records into SI_Null and XSI_CustomPSet templates, and makes one further
 * set from the path of its bitmap texture. A record is parsed in full before its template is
 * opened, so a rejected one leaves no half-written output. The two lookups at the end put names
 * through the same conversions as the writers, which lets a caller find out whether a record will
 * already produce the name it is about to generate.
 */
#include "XsiExportRecords.h"

#include <cstring>

#include "TextCompare.h"
#include "XsiAppData.h"
#include "XsiExportMaterials.h"
#include "XsiKeywords.h"
#include "XsiRecords.h"

const char kXsiShaderPSetName[] = "Game";

namespace {

// Indexed directly by a parameter's m_type, so the order has to follow the PSET_ values.
constexpr const char* kTypeNames[] = {"Text", "Boolean", "Integer", "Small Integer Number", "Floating Point Number"};

// "a.b.c" gives "b.c"; a name without a dot comes back whole.
std::string AfterFirstDot(const std::string& name) {
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Brings paths to one form so that they can be compared as plain text: "Maps/Wood.TGA" becomes
// "maps\wood.tga".
std::string SlashesBack(std::string_view text) {
    std::string s = base::ToLower(text);
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

void Line(CXsiWriter& w, int indent) {
    w.WriteIndent(indent + CXsiWriter::kIndentStep);
}

}  // namespace

void WriteNull(CXsiWriter& writer, std::string_view name, int indent) {
    writer.OpenTemplate(indent, "SI_Null", name);
    writer.CloseTemplate(indent);
}

bool WriteCustomPSet(CXsiWriter& w, const AppDataChunk& chunk, int indent) {
    XsiPSetRecord record;
    if (!ReadPSetRecord(chunk.data, chunk.length, record)) return false;
    // The record holds the name already stripped of its prefix.
    w.OpenTemplate(indent, "XSI_CustomPSet", XsiName(record.m_name));
    w.QuotedLine(indent, record.m_propagation);  // "" for none: a bare "," does not read back
    w.IntLine(indent, (int)record.m_parameters.size());
    for (const XsiPSetParameter& p : record.m_parameters) {
        Line(w, indent);
        w.WriteQuoted(p.m_name);
        w.WriteString(",");
        w.WriteQuoted(kTypeNames[p.m_type]);
        w.WriteString(",");
        switch (p.m_type) {
        case PSET_TEXT:
            // The length comes from the data's size, so the text needs no terminating zero.
            w.WriteQuoted(std::string_view(reinterpret_cast<const char*>(p.m_data.data()), p.m_data.size()));
            break;
        case PSET_BOOLEAN: w.WriteBool(p.m_data[0] != 0); break;
        case PSET_INTEGER:
        case PSET_SMALL_INTEGER: {
            int32_t v = 0;
            // Copied rather than cast, because the bytes carry no alignment guarantee. Both
            // integer kinds are stored in 32 bits.
            std::memcpy(&v, p.m_data.data(), sizeof v);
            w.WriteInt(v);
            break;
        }
        case PSET_FLOAT: {
            double v = 0;
            std::memcpy(&v, p.m_data.data(), sizeof v);
            w.WriteDouble(v, 6);
            break;
        }
        }
        w.WriteString(",");
        w.NewLine();
    }
    w.CloseTemplate(indent);
    return true;
}

bool WriteNullRecord(CXsiWriter& writer, const AppDataChunk& chunk, int indent) {
    std::string name;
    if (!ReadNullRecord(chunk.data, chunk.length, name)) return false;
    WriteNull(writer, XsiName(AfterFirstDot(name)), indent);
    return true;
}

bool ShaderPSetValue(INode* node, const char* stripText, std::string& value) {
    Mtl* m = node ? node->GetMtl() : nullptr;
    Texmap* map = FindTexture(m);
    // The class check is what makes the cast to BitmapTex below valid.
    if (!map || map->ClassID() != BMTEX_CLASS_ID) return false;
    value = SlashesBack(static_cast<BitmapTex*>(map)->GetMapName());
    if (stripText && *stripText) {
        const std::string strip = SlashesBack(stripText);
        // With "c:\game\textures\wall.tga", the strip text "Textures/" leaves "wall.tga", while
        // "textures" leaves "\wall.tga". A strip text that is not found leaves the path whole.
        const size_t at = value.find(strip);
        if (at != std::string::npos) value = value.substr(at + strip.size());
    }
    return true;
}

void WriteShaderPSet(CXsiWriter& w, INode* node, const char* stripText, int indent) {
    std::string value;
    if (!ShaderPSetValue(node, stripText, value)) return;
    w.OpenTemplate(indent, "XSI_CustomPSet", kXsiShaderPSetName);
    w.QuotedLine(indent, "NODE");
    w.IntLine(indent, 1);
    Line(w, indent);
    for (std::string_view v : {std::string_view("Shader"), std::string_view("Text"), std::string_view(value)}) {
        w.WriteQuoted(v);
        w.WriteString(",");
    }
    w.NewLine();
    w.CloseTemplate(indent);
    w.NewLine();
}

bool HasPSetRecordNamed(INode* node, std::string_view name) {
    CPSetAppData records;
    for (uint32_t i = 0;; ++i) {
        AppDataChunk* chunk = records.GetRecord(node, i);
        if (!chunk) return false;
        XsiPSetRecord record;
        // An unreadable record does not end the search. The given name must already be in its
        // written form, since just the record's side is converted here.
        if (ReadPSetRecord(chunk->data, chunk->length, record) && XsiName(record.m_name) == name) return true;
    }
}

bool HasNullRecordNamed(INode* node, std::string_view name) {
    CNullAppData records;
    for (uint32_t i = 0;; ++i) {
        AppDataChunk* chunk = records.GetRecord(node, i);
        if (!chunk) return false;
        std::string recordName;
        if (ReadNullRecord(chunk->data, chunk->length, recordName) && XsiName(AfterFirstDot(recordName)) == name)
            return true;
    }
}
