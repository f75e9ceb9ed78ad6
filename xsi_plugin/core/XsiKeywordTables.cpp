#include "XsiKeywordTables.h"

#include "XsiKeywords.h"

namespace xsitables {

const KeywordEntry kSymbols[] = {
    {"{", XSI_LBRACE}, {"}", XSI_RBRACE}, {";", XSI_SEMICOLON}, {",", XSI_COMMA}, {"", -1}};

const KeywordEntry kTopLevel[] = {{"SI_FileInfo", XSI_SI_FileInfo},
                                  {"SI_Scene", XSI_SI_Scene},
                                  {"SI_CoordinateSystem", XSI_SI_CoordinateSystem},
                                  {"SI_Angle", XSI_SI_Angle},
                                  {"SI_Camera", XSI_SI_Camera},
                                  {"SI_Ambience", XSI_SI_Ambience},
                                  {"SI_ImageClip", XSI_SI_ImageClip},
                                  {"SI_MaterialLibrary", XSI_SI_MaterialLibrary},
                                  {"SI_Model", XSI_SI_Model},
                                  {"SI_Light", XSI_SI_Light},
                                  {"SI_EnvelopeList", XSI_SI_EnvelopeList},
                                  {"", -1}};

const KeywordEntry kHeaderXsi[] = {{"xsi", 13}, {"", -1}};
const KeywordEntry kHeaderFormat[] = {{"txt", 14}, {"bin", 15}, {"com", 16}, {"", -1}};
const KeywordEntry kHeaderCompression[] = {{"lzw", 17}, {"zip", 18}, {"", -1}};

const KeywordEntry kModel[] = {{"SI_Model", XSI_SI_Model},
                               {"SI_Transform", XSI_SI_Transform},
                               {"SI_GlobalMaterial", XSI_SI_GlobalMaterial},
                               {"SI_Visibility", XSI_SI_Visibility},
                               {"SI_Null", XSI_SI_Null},
                               {"SI_Camera", XSI_SI_Camera},
                               {"SI_FCurve", XSI_SI_FCurve},
                               {"SI_Mesh", XSI_SI_Mesh},
                               {"SI_NurbsSurface", XSI_SI_NurbsSurface},
                               {"SI_PatchSurface", XSI_SI_PatchSurface},
                               {"SI_IK_Effector", XSI_SI_IK_Effector},
                               {"SI_IK_Joint", XSI_SI_IK_Joint},
                               {"SI_IK_Root", XSI_SI_IK_Root},
                               {"SI_Constraint", XSI_SI_Constraint},
                               {"XSI_Mixer", XSI_XSI_Mixer},
                               {"SI_Light", XSI_SI_Light},
                               {"SI_Cluster", XSI_SI_Cluster},
                               {"XSI_SurfaceMesh", XSI_XSI_SurfaceMesh},
                               {"XSI_CustomPSet", XSI_XSI_CustomPSet},
                               {"", -1}};

// SI_TriStrip opens each strip block of SI_TriStripList, which reads
// with the mesh's table in force.
const KeywordEntry kMesh[] = {{"SI_Shape", XSI_SI_Shape},
                              {"SI_TriangleList", XSI_SI_TriangleList},
                              {"SI_TriStripList", XSI_SI_TriStripList},
                              {"SI_PolygonList", XSI_SI_PolygonList},
                              {"SI_ShapeAnimation", XSI_SI_ShapeAnimation},
                              {"SI_FCurve", XSI_SI_FCurve},
                              {"SI_TriStrip", XSI_SI_TriStrip},
                              {"", -1}};

const KeywordEntry kMaterialLibrary[] = {{"SI_Material", XSI_SI_Material}, {"", -1}};
const KeywordEntry kMaterial[] = {{"SI_Texture2D", XSI_SI_Texture2D}, {"SI_FCurve", XSI_SI_FCurve}, {"", -1}};
const KeywordEntry kFCurveOnly[] = {{"SI_FCurve", XSI_SI_FCurve}, {"", -1}};
const KeywordEntry kEnvelopeList[] = {{"SI_Envelope", XSI_SI_Envelope}, {"", -1}};
const KeywordEntry kNurbsSurface[] = {{"SI_Material", XSI_SI_Material}, {"SI_Texture2D", XSI_SI_Texture2D}, {"", -1}};
const KeywordEntry kMixer[] = {{"XSI_Action", XSI_XSI_Action}, {"XSI_Track", XSI_XSI_Track}, {"", -1}};
const KeywordEntry kAction[] = {{"SI_FCurve", XSI_SI_FCurve}, {"XSI_StaticValues", XSI_XSI_StaticValues}, {"", -1}};
const KeywordEntry kTrack[] = {{"XSI_ActionClip", XSI_XSI_ActionClip}, {"", -1}};
const KeywordEntry kActionClip[] = {{"XSI_TimeControl", XSI_XSI_TimeControl}, {"", -1}};
const KeywordEntry kTimeControl[] = {{"XSI_Extrapolation", XSI_XSI_Extrapolation}, {"", -1}};

const KeywordEntry kTiming[] = {{"SECONDS", 9}, {"FRAMES", 10}, {"", -1}};

const KeywordEntry kParameters[] = {
    {"INTEREST", 9},       {"FAR", 10},        {"FOV", 11},         {"NEAR", 12},          {"POSITION", 13},
    {"ROLL", 14},          {"CONE", 15},       {"SPREAD", 16},      {"COLOR", 17},         {"SCALING", 18},
    {"SCALING-X", 19},     {"SCALING-Y", 20},  {"SCALING-Z", 21},   {"ROTATION", 22},      {"ROTATION-X", 23},
    {"ROTATION-Y", 24},    {"ROTATION-Z", 25}, {"TRANSLATION", 26}, {"TRANSLATION-X", 27}, {"TRANSLATION-Y", 28},
    {"TRANSLATION-Z", 29}, {"VISIBILITY", 30}, {"END", 31},         {"START", 32},         {"AMBIENT", 33},
    {"DIFFUSE", 34},       {"EMMISSIVE", 35},  {"POWER", 36},       {"SPECULAR", 37},      {"", -1}};

const KeywordEntry kInterpolations[] = {{"CONSTANT", 38}, {"HERMITE", 39}, {"LINEAR", 40}, {"", -1}};
const KeywordEntry kShapeForms[] = {{"ORDERED", 0}, {"INDEXED", 1}, {"", -1}};
const KeywordEntry kShapeArrays[] = {{"POSITION", 0}, {"NORMAL", 1}, {"COLOR", 2}, {"TEX_COORD_UV", 3}, {"", -1}};
const KeywordEntry kListTypes[] = {{"NORMAL", 0}, {"COLOR", 1}, {"TEX_COORD_UV", 2}, {"", -1}};
const KeywordEntry kPSetTypes[] = {
    {"Text", 0}, {"Boolean", 1}, {"Integer", 2}, {"Small Integer Number", 3}, {"Floating Point Number", 4}, {"", -1}};

int Lookup(std::string_view text, const KeywordEntry* table) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; };
    for (const KeywordEntry* e = table; e && e->id != -1; ++e) {
        std::string_view name(e->name);
        if (name.size() != text.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) same = lower(name[i]) == lower(text[i]);
        if (same) return e->id;
    }
    return -1;
}

}  // namespace xsitables
