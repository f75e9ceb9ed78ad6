/*
 * Maps the words of a dotXSI file to integer ids through constant tables, one for each place where
 * a different set of words is accepted. The first tables cover symbols, the header line and the
 * templates allowed inside each parent; the later ones cover enumeration texts, which Lookup turns
 * into ids. Each table ends with an entry of id -1, and a search relies on that entry to stop. An
 * id has a meaning only together with the table it came from, since several tables reuse the same
 * numbers.
 */
#include "XsiKeywordTables.h"

#include "TextCompare.h"
#include "XsiKeywords.h"

namespace xsitables {

// The header's extern declarations give these arrays external linkage; a const array at namespace
// scope would otherwise be private to this source file, and other users would fail to link. The
// closing entry is recognised by its id, so no real entry may use -1.
const KeywordEntry kSymbols[] = {
    {"{", XSI_LBRACE}, {"}", XSI_RBRACE}, {";", XSI_SEMICOLON}, {",", XSI_COMMA}, {"", -1}};

// SI_Camera, SI_Light and SI_Model are accepted here and again inside a model, with the same id in
// both tables, so one id can stand for the template at either level.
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

// XSI_HEADER_XSI is 13, the same number as XSI_SI_FileInfo, so the header words can't be merged
// into the template tables.
const KeywordEntry kHeaderXsi[] = {{"xsi", XSI_HEADER_XSI}, {"", -1}};
// bin and com have ids of their own, as they have error texts of their own in XsiErrors.h, apart
// from the text for an invalid format.
const KeywordEntry kHeaderFormat[] = {
    {"txt", XSI_FORMAT_TXT}, {"bin", XSI_FORMAT_BIN}, {"com", XSI_FORMAT_COM}, {"", -1}};
const KeywordEntry kHeaderCompression[] = {{"lzw", XSI_COMPRESSION_LZW}, {"zip", XSI_COMPRESSION_ZIP}, {"", -1}};

// SI_Model is listed in its own table, which lets models nest to any depth the file asks for;
// kXsiMaxDepth is the bound on that.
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

// From here on a template is accepted just where its parent's table lists it. SI_Material, for
// instance, appears under the material library and under a NURBS surface, but not directly under a
// model.
const KeywordEntry kMaterialLibrary[] = {{"SI_Material", XSI_SI_Material}, {"", -1}};
const KeywordEntry kMaterial[] = {{"SI_Texture2D", XSI_SI_Texture2D}, {"SI_FCurve", XSI_SI_FCurve}, {"", -1}};
const KeywordEntry kFCurveOnly[] = {{"SI_FCurve", XSI_SI_FCurve}, {"", -1}};
const KeywordEntry kEnvelopeList[] = {{"SI_Envelope", XSI_SI_Envelope}, {"", -1}};
const KeywordEntry kNurbsSurface[] = {{"SI_Material", XSI_SI_Material}, {"SI_Texture2D", XSI_SI_Texture2D}, {"", -1}};
// The animation templates form a chain of tables: a mixer holds actions and tracks, a track holds
// clips, a clip holds a time control, and that holds an extrapolation.
const KeywordEntry kMixer[] = {{"XSI_Action", XSI_XSI_Action}, {"XSI_Track", XSI_XSI_Track}, {"", -1}};
const KeywordEntry kAction[] = {{"SI_FCurve", XSI_SI_FCurve}, {"XSI_StaticValues", XSI_XSI_StaticValues}, {"", -1}};
const KeywordEntry kTrack[] = {{"XSI_ActionClip", XSI_XSI_ActionClip}, {"", -1}};
const KeywordEntry kActionClip[] = {{"XSI_TimeControl", XSI_XSI_TimeControl}, {"", -1}};
const KeywordEntry kTimeControl[] = {{"XSI_Extrapolation", XSI_XSI_Extrapolation}, {"", -1}};

// These ids are 9 and 10, equal to XSI_LBRACE and XSI_RBRACE, so they must not be compared with
// token ids.
const KeywordEntry kTiming[] = {{"SECONDS", XSI_TIMING_SECONDS}, {"FRAMES", XSI_TIMING_FRAMES}, {"", -1}};

// A word not listed here makes Lookup return -1, which is XSI_PARAM_UNKNOWN. Names are compared
// whole, so SCALING standing before SCALING-X doesn't hide it, and the order of entries is free as
// long as no name occurs twice.
const KeywordEntry kParameters[] = {{"INTEREST", XSI_PARAM_INTEREST},
                                    {"FAR", XSI_PARAM_FAR},
                                    {"FOV", XSI_PARAM_FOV},
                                    {"NEAR", XSI_PARAM_NEAR},
                                    {"POSITION", XSI_PARAM_POSITION},
                                    {"ROLL", XSI_PARAM_ROLL},
                                    {"CONE", XSI_PARAM_CONE},
                                    {"SPREAD", XSI_PARAM_SPREAD},
                                    {"COLOR", XSI_PARAM_COLOR},
                                    {"SCALING", XSI_PARAM_SCALING},
                                    {"SCALING-X", XSI_PARAM_SCALING_X},
                                    {"SCALING-Y", XSI_PARAM_SCALING_Y},
                                    {"SCALING-Z", XSI_PARAM_SCALING_Z},
                                    {"ROTATION", XSI_PARAM_ROTATION},
                                    {"ROTATION-X", XSI_PARAM_ROTATION_X},
                                    {"ROTATION-Y", XSI_PARAM_ROTATION_Y},
                                    {"ROTATION-Z", XSI_PARAM_ROTATION_Z},
                                    {"TRANSLATION", XSI_PARAM_TRANSLATION},
                                    {"TRANSLATION-X", XSI_PARAM_TRANSLATION_X},
                                    {"TRANSLATION-Y", XSI_PARAM_TRANSLATION_Y},
                                    {"TRANSLATION-Z", XSI_PARAM_TRANSLATION_Z},
                                    {"VISIBILITY", XSI_PARAM_VISIBILITY},
                                    {"END", XSI_PARAM_END},
                                    {"START", XSI_PARAM_START},
                                    {"AMBIENT", XSI_PARAM_AMBIENT},
                                    {"DIFFUSE", XSI_PARAM_DIFFUSE},
                                    {"EMMISSIVE", XSI_PARAM_EMMISSIVE},
                                    {"POWER", XSI_PARAM_POWER},
                                    {"SPECULAR", XSI_PARAM_SPECULAR},
                                    {"", -1}};

// As with the parameters, a miss gives -1, here XSI_INTERP_UNKNOWN.
const KeywordEntry kInterpolations[] = {
    {"CONSTANT", XSI_INTERP_CONSTANT}, {"HERMITE", XSI_INTERP_HERMITE}, {"LINEAR", XSI_INTERP_LINEAR}, {"", -1}};
// ORDERED has id 0, so a result must be tested against -1 and not for being nonzero.
const KeywordEntry kShapeForms[] = {{"ORDERED", XSI_FORM_ORDERED}, {"INDEXED", XSI_FORM_INDEXED}, {"", -1}};
const KeywordEntry kShapeArrays[] = {{"POSITION", XSI_ARRAY_POSITION},
                                     {"NORMAL", XSI_ARRAY_NORMAL},
                                     {"COLOR", XSI_ARRAY_COLOR},
                                     {"TEX_COORD_UV", XSI_ARRAY_UV},
                                     {"", -1}};
// The same words carry other numbers than in kShapeArrays: NORMAL is 0 here and 1 there, COLOR 1
// and 2, TEX_COORD_UV 2 and 3. An id from one table must not be used with the other's enumeration.
const KeywordEntry kListTypes[] = {
    {"NORMAL", XSI_LIST_NORMAL}, {"COLOR", XSI_LIST_COLOR}, {"TEX_COORD_UV", XSI_LIST_UV}, {"", -1}};
// The spaces are part of the names, so the text looked up has to be the whole phrase.
const KeywordEntry kPSetTypes[] = {{"Text", PSET_TEXT},
                                   {"Boolean", PSET_BOOLEAN},
                                   {"Integer", PSET_INTEGER},
                                   {"Small Integer Number", PSET_SMALL_INTEGER},
                                   {"Floating Point Number", PSET_FLOAT},
                                   {"", -1}};

// Walks the table from the front, so the first of two equal names wins. The id is checked before
// the name, so the closing entry is never compared and an empty text finds nothing. A null table
// also gives -1.
int Lookup(std::string_view text, const KeywordEntry* table) {
    for (const KeywordEntry* e = table; e && e->id != -1; ++e)
        if (base::EqualsNoCase(e->name, text)) return e->id;
    return -1;
}

}  // namespace xsitables
