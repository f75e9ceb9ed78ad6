/*
 * Gathers a scene's materials and writes them as a library. CollectMaterials walks the node tree,
 * and the resulting list goes to WriteMaterialLibrary, which nests the first enabled texture
 * inside its material. Names are kept in the writer object, so the library and the triangle lists
 * must ask the same object to agree on them.
 */
#include "XsiExportMaterials.h"

#include <string>
#include <string_view>

namespace {

// GetShading belongs to StdMat, so the class is checked before the cast. Other materials, and
// shadings not listed, get 1.
int ShadingModel(Mtl* m) {
    if (m->ClassID() != DMTL_CLASS_ID) return 1;
    switch (static_cast<StdMat*>(m)->GetShading()) {
    case SHADE_CONST: return 0;
    case SHADE_PHONG: return 2;
    default: return 1;
    }
}

std::string_view LocalName(std::string_view path) {
    size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path = path.substr(slash + 1);
    size_t back = path.find_last_of('\\');
    if (back != std::string_view::npos) path = path.substr(back + 1);
    return path;
}

}  // namespace

void CXsiMaterialList::CollectMaterials(INode* node) {
    if (!node) return;
    // Counts nodes with and without a material, including the one the walk starts from.
    ++m_nodeCount;
    Mtl* m = node->GetMtl();
    // The set's insert tells whether the material is new. Nodes carrying A, B and A again leave
    // the list as B, A.
    if (m && m_index.insert(m).second) m_materials.insert(m_materials.begin(), m);
    for (int i = 0; i < node->NumberOfChildren(); ++i) CollectMaterials(node->GetChildNode(i));
}

Texmap* FindTexture(Mtl* material) {
    if (!material || material->NumSubTexmaps() <= 0 || material->ClassID() != DMTL_CLASS_ID) return nullptr;
    StdMat* std = static_cast<StdMat*>(material);
    for (int i = 0; i < STD_NUM_MAPS; ++i)
        if (std->MapEnabled(i) && std->GetSubTexmap(i)) return std->GetSubTexmap(i);
    return nullptr;
}

const std::string& CXsiMaterialWriter::MaterialName(Mtl* material) {
    return m_names.NameFor(material, XsiIdentifier(material->GetName()));
}

void CXsiMaterialWriter::WriteMaterialLibrary(const std::vector<Mtl*>& materials, int indent) {
    m_writer.OpenTemplate(indent, "SI_MaterialLibrary", "MATLIB-Scene");
    m_writer.IntLine(indent, (int)materials.size());
    for (Mtl* m : materials) {
        WriteMaterial(m, indent + CXsiWriter::kIndentStep);
        m_writer.NewLine();
    }
    m_writer.CloseTemplate(indent);
}

void CXsiMaterialWriter::WriteMaterial(Mtl* m, int indent) {
    m_writer.OpenTemplate(indent, "SI_Material", MaterialName(m));
    const Color diffuse = m->GetDiffuse(0, FALSE);
    for (float v : {diffuse.r, diffuse.g, diffuse.b, 1.0f}) m_writer.FloatLine(indent, v);
    const float shininess = m->GetShininess(0, FALSE);
    // Maps a shininess of 0 to 1 onto 5 to 300, so 0.5 is written as 152.5.
    m_writer.FloatLine(indent, shininess * 295.0f + 5.0f);
    const Color specular = m->GetSpecular(0, FALSE);
    const float strength = m->GetShinStr(0, FALSE);
    // The strength is folded into the colour, as it has no line of its own: 0.8 at strength 0.5 is
    // written as 0.4.
    for (float v : {specular.r, specular.g, specular.b}) m_writer.FloatLine(indent, v * strength);
    const float selfIllum = m->GetSelfIllum(0, FALSE);
    // Self-illumination is written as a colour too, the diffuse one scaled, so 0 gives black.
    for (float v : {diffuse.r, diffuse.g, diffuse.b}) m_writer.FloatLine(indent, v * selfIllum);
    m_writer.IntLine(indent, ShadingModel(m));
    const Color ambient = m->GetAmbient(0, FALSE);
    for (float v : {ambient.r, ambient.g, ambient.b}) m_writer.FloatLine(indent, v);
    if (Texmap* map = FindTexture(m)) {
        WriteTexture(map, m->GetXParency(0, FALSE), indent + CXsiWriter::kIndentStep);
        m_writer.NewLine();
    }
    m_writer.CloseTemplate(indent);
}

void CXsiMaterialWriter::WriteTexture(Texmap* map, float transparency, int indent) {
    if (!map || map->ClassID() != BMTEX_CLASS_ID) return;
    BitmapTex* bitmap = static_cast<BitmapTex*>(map);
    const int width = bitmap->Width(), height = bitmap->Height();
    if (width <= 0 || height <= 0) return;  // not loaded
    m_writer.OpenTemplate(indent, "SI_Texture2D", XsiIdentifier(map->GetName()));
    std::string_view file = bitmap->GetMapName();
    m_writer.QuotedLine(indent, m_localTextureNames ? LocalName(file) : file);
    // The order of the values is what gives them meaning to a reader. A bitmap of 256 by 128
    // writes 3, 256, 128, 0, 255, 0, 127, 0, 1, 1, 0, 0.
    for (int v : {3, width, height, 0, width - 1, 0, height - 1, 0, 1, 1, 0, 0}) m_writer.IntLine(indent, v);
    for (float v : {1.0f, 1.0f, 0.0f, 0.0f}) m_writer.FloatLine(indent, v);
    // An identity matrix, one value a line.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) m_writer.FloatLine(indent, row == col ? 1.0f : 0.0f);
    m_writer.IntLine(indent, 3);
    for (float v : {1.0f, 0.75f, 1.0f, 0.0f, transparency, 0.0f, 0.0f}) m_writer.FloatLine(indent, v);
    m_writer.CloseTemplate(indent);
}
