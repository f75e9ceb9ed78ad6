// The exporter's pass over the host scene: the scene-level templates, the
// model tree with transforms, animation, parameter sets, null children and
// meshes, the IK chains of bones and the envelopes of Skin and Physique.
#pragma once

#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "XsiExportMaterials.h"
#include "XsiOptions.h"
#include "XsiWriter.h"
#include "max.h"

class CXsiSceneExport {
  public:
    CXsiSceneExport(CXsiWriter& writer, Interface* ip, const CXsiExportOptions& options);

    // Everything a file holds, from the header to the envelope list.
    void WriteScene(INode* root, const std::string& user, const std::tm& when);

    // The names of the nodes with values that were not finite, in the order met.
    const std::vector<std::string>& NonFiniteNodes() const { return m_nonFiniteNodes; }

    // Parts of the pass, for the tests of one rule.
    void WriteNode(INode* node, int indent);
    void WriteEnvelopeList(INode* root, int indent);

  private:
    void WriteModel(INode* node, int indent, const char* name);
    std::string OpenModel(INode* node, INode* parentOverride, int indent, const std::string& name, bool flatten);
    void CloseModel(INode* node, int first, int indent, bool flatten);
    void WriteModelRecords(INode* node, int indent);
    void WriteTransforms(INode* node, INode* parentOverride, const std::string& name, int indent, bool flatten);
    void WriteBasePose(INode* node, const std::string& name, int indent);
    void WriteAnimation(INode* node, INode* parentOverride, const std::string& name, int indent, bool flatten);
    void WriteGeneratedNull(INode* node, const std::string& name, int indent);

    void WriteIKChain(INode* root, int indent);
    INode* WriteJoints(INode* node, INode* parentOverride, bool shortLast, int remaining, int indent);
    void WriteIKRoot(INode* root, int length, bool shortLast, const std::string& rootName, int indent);
    void WriteIKJoint(INode* node, int indent);
    void WriteGeneratedEffector(INode* at, INode* root, const std::string& name, int indent);

    int CountEnvelopes(INode* node);
    void WriteEnvelopes(INode* node, int indent);
    void WriteEnvelope(INode* skinned, INode* bone, const std::vector<float>& weights, int indent);

    Matrix3 LocalTransform(INode* node, INode* parentOverride);
    Matrix3 BasePoseLocalTransform(INode* node, INode* parentOverride);
    Matrix3 BoneTransform(INode* node, TimeValue t);
    INode* TransformParent(INode* node, INode* parentOverride);
    float BoneLength(INode* node);

    bool Cancelled();
    // Values written since the last call that were not finite are laid to the node.
    void NoteNonFinite(INode* node);

    CXsiWriter& m_w;
    Interface* m_ip;
    CXsiExportOptions m_options;
    std::string m_stripText;
    bool m_haveStripText;
    CXsiMaterialList m_materials;
    CXsiMaterialWriter m_materialWriter;
    int m_visited = 0;
    TimeValue m_ticksPerFrame = 160;
    std::vector<std::string> m_nonFiniteNodes;
    std::set<INode*> m_nonFiniteSeen;
};

// Bone kinds: a bone object (the host's bone, or an old-style bone helper), a
// new-style bone, and a node whose object is a bone object of the old style.
bool IsBoneObject(Object* object);
bool IsNewBoneObject(Object* object);
bool IsOldBoneNode(INode* node);
