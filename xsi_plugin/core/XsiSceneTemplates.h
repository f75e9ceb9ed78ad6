// Scene-level, material and envelope templates.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "XsiTemplate.h"
#include "XsiValues.h"

// A declaration is enough for the list in CSIMaterial, whose constructor and destructor are
// defined out of line.
class CSIFCurve;

class CSIFileInfo : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    // Null while no text has been set, which differs from an empty text; the other getters that
    // return Get() behave the same.
    const char* GetProjectName() const { return m_ProjectName.Get(); }

    CXsiText m_ProjectName, m_UserName, m_SavedDateTime, m_Originator;
};

class CSIScene : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    bool IsSeconds() const { return m_bSeconds; }
    // Stays 0.0 when the file has no scene template, so check it before dividing by it.
    double GetFrameRate() const { return m_dFrameRate; }

    CXsiText m_Name;
    bool m_bSeconds = false;
    double m_dStart = 0.0, m_dEnd = 0.0, m_dFrameRate = 0.0;
};

class CSICoordinateSystem : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);

    CXsiText m_Name;
    // These values stand when the file has no such template.
    int m_nHandRotation = 1, m_nUAxis = 0, m_nVAxis = 1, m_nXAxis = 0, m_nYAxis = 2, m_nZAxis = 5;
};

class CSIAngle : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    int m_nUnit = 0;
};

class CSIAmbience : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    double m_dRed = 0.0, m_dGreen = 0.0, m_dBlue = 0.0;
};

class CSITexture2D : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    const char* GetName() const { return m_Name.Get(); }
    const char* GetImageFileName() const { return m_ImageFileName.Get(); }
    double GetTransparency() const { return m_dTransparency; }
    // Continues the walk that starts at CSIMaterial::GetFirstTexture; null ends it.
    CSITexture2D* GetNext() const { return m_pNext; }

    CSITexture2D* m_pNext = nullptr;
    CXsiText m_Name;
    CXsiText m_ImageFileName;
    int m_nMappingType = 3;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nCropUMin = 0, m_nCropUMax = 0, m_nCropVMin = 0, m_nCropVMax = 0;
    bool m_bUVSwap = false;
    int m_nURepeat = 1, m_nVRepeat = 1;
    bool m_bUAlternate = false, m_bVAlternate = false;
    double m_dUScale = 1.0, m_dVScale = 1.0, m_dUOffset = 0.0, m_dVOffset = 0.0;
    CXsiMatrix4 m_Projection;
    int m_nBlendingType = 3;
    double m_dBlending = 1.0, m_dAmbient = 0.75, m_dDiffuse = 1.0, m_dSpecular = 0.0;
    double m_dTransparency = 0.0, m_dReflectivity = 0.0, m_dRoughness = 0.0;
};

// Both the data of one material and a node of a binary search tree ordered by name. A node owns
// the nodes below it through its two links, so deleting one deletes its whole subtree.
class CSIMaterial : public CXsiTemplate {
  public:
    // Diffuse starts at 0.7 and ambient at 0.3, written as floats and widened, so the stored
    // doubles are near 0.69999999 and 0.30000001 and do not compare equal to 0.7 and 0.3.
    CSIMaterial();
    ~CSIMaterial() override;
    // A copy would share the links, and both destructors would then delete the same nodes.
    CSIMaterial(const CSIMaterial&) = delete;
    CSIMaterial& operator=(const CSIMaterial&) = delete;

    void Read(CTokenizer* tok, CXsiScene* scene);

    const char* GetName() const { return m_Name.Get(); }
    const CXsiRGBA& GetDiffuse() const { return m_Diffuse; }
    double GetPower() const { return m_dPower; }
    const CXsiRGB& GetSpecular() const { return m_Specular; }
    const CXsiRGB& GetEmissive() const { return m_Emissive; }
    const CXsiRGB& GetAmbient() const { return m_Ambient; }
    int GetShadingModel() const { return m_nShadingModel; }
    CSITexture2D* GetFirstTexture() const { return m_Textures.First(); }

    // Name tree (names compared ignoring case); this material is the root.
    CSIMaterial* FindMaterial(const char* name);
    // Null and this material itself are ignored. An equal name is put directly behind the node
    // found, on the smaller side, and takes over what hung there, so its own smaller link is
    // overwritten.
    void InsertMaterial(CSIMaterial* material);

    CSIMaterial* m_pGreater = nullptr;
    // Leads to equal names as well as smaller ones; the greater link never leads to an equal name.
    CSIMaterial* m_pSmaller = nullptr;
    CXsiText m_Name;
    CXsiRGBA m_Diffuse;
    double m_dPower = 50.0;
    CXsiRGB m_Specular;
    CXsiRGB m_Emissive{0.0, 0.0, 0.0};
    int m_nShadingModel = 2;
    CXsiRGB m_Ambient;
    CXsiList<CSITexture2D> m_Textures;
    CXsiList<CSIFCurve> m_FCurves;
};

class CSIMaterialLibrary : public CXsiTemplate {
  public:
    CSIMaterialLibrary() = default;
    // Frees the whole tree, since a material's destructor deletes what hangs below it. The index
    // holds plain pointers and owns nothing.
    ~CSIMaterialLibrary() override { delete m_pRoot; }
    CSIMaterialLibrary(const CSIMaterialLibrary&) = delete;
    CSIMaterialLibrary& operator=(const CSIMaterialLibrary&) = delete;

    void Read(CTokenizer* tok, CXsiScene* scene);
    // The material the name tree gives for name (the first read of equal
    // names), through an index of the names added with AddMaterial.
    CSIMaterial* FindMaterial(const char* name) const;
    // The first material becomes the root; later ones go into its tree.
    void AddMaterial(CSIMaterial* material);
    // Null until a material is added. The root is the first one added and is not replaced by
    // AddMaterial, so it need not be the first by name.
    CSIMaterial* GetRoot() const { return m_pRoot; }

    CXsiText m_Name;
    CSIMaterial* m_pRoot = nullptr;

  private:
    // Every name of the tree (folded): the first material of that name and
    // the bottom of the chain of later equal names below it. Gives the place
    // of a new material without walking down an unbalanced tree.
    struct NameEntry {
        // What FindMaterial returns; later equal names do not replace it.
        CSIMaterial* first;
        // Same as first while the name is unique. Adding Wood, WOOD and wood links them as Wood,
        // wood, WOOD, so first is Wood and chainEnd is WOOD, under which the next smaller name can
        // hang.
        CSIMaterial* chainEnd;
    };
    // Sorted, so the neighbours of a new name are found with lower_bound. Materials linked by
    // calling InsertMaterial on a node do not appear here, which is why FindMaterial falls back to
    // walking the tree.
    std::map<std::string, NameEntry> m_index;
};

class CSIEnvelope : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);

    CSIEnvelope* GetNext() const { return m_pNext; }
    const char* GetEnvelope() const { return m_Envelope.Get(); }
    const char* GetDeformer() const { return m_Deformer.Get(); }
    int GetWeightCount() const { return m_nWeightCount; }
    // Grows the array to reach the index and fills the gap with 0.0: index 5 on an empty envelope
    // makes six entries. A negative index does nothing.
    void SetWeight(int index, double weight);
    // An index out of range gives 0.0, so it cannot be told from a vertex whose weight is zero.
    double GetWeight(int index) const {
        return (index >= 0 && index < m_nWeightCount) ? m_Weights[static_cast<size_t>(index)] : 0.0;
    }

    CSIEnvelope* m_pNext = nullptr;
    CXsiText m_Envelope, m_Deformer;
    // Kept equal to m_Weights.size() by SetWeight. Resizing the vector elsewhere would break the
    // range test in GetWeight.
    int m_nWeightCount = 0;
    std::vector<double> m_Weights;
    CXsiText m_Name;
};

class CSIEnvelopeList : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CSIEnvelope* GetFirstEnvelope() const { return m_Envelopes.First(); }
    CSIEnvelopeList* GetNext() const { return m_pNext; }

    CSIEnvelopeList* m_pNext = nullptr;
    CXsiList<CSIEnvelope> m_Envelopes;
    CXsiText m_Name;
};
