// The exporter's material library: the materials of a scene, each once, and
// their SI_Material and SI_Texture2D templates.
#pragma once

#include <unordered_set>
#include <vector>

#include "XsiWriter.h"
#include "max.h"

class CXsiMaterialList {
  public:
    // Each material of the subtree once (an index, not a search of the list),
    // in the reverse order of first appearance, a node before its children.
    void CollectMaterials(INode* node);
    const std::vector<Mtl*>& Materials() const { return m_materials; }
    int NodeCount() const { return m_nodeCount; }

  private:
    std::vector<Mtl*> m_materials;  // newest first
    std::unordered_set<Mtl*> m_index;
    int m_nodeCount = 0;
};

// The first enabled texture map of slots 0 to 11 of a standard material, or null.
Texmap* FindTexture(Mtl* material);

class CXsiMaterialWriter {
  public:
    CXsiMaterialWriter(CXsiWriter& writer, bool localTextureNames)
        : m_writer(writer), m_localTextureNames(localTextureNames) {}

    void WriteMaterialLibrary(const std::vector<Mtl*>& materials, int indent);
    void WriteMaterial(Mtl* material, int indent);
    // Only a bitmap texture whose bitmap is loaded.
    void WriteTexture(Texmap* map, float transparency, int indent);
    // The identifier the material is written under (also for triangle lists):
    // distinct materials never share one, none is empty.
    const std::string& MaterialName(Mtl* material);

  private:
    CXsiWriter& m_writer;
    bool m_localTextureNames;
    CXsiNameTable m_names{"Material"};
};
