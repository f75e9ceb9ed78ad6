// The dotXSI scene importer: reads a file into the reader's template tree and
// builds the host scene from it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "CalderaShell.h"
#include "XsiOptions.h"
#include "max.h"

class CXsiScene;
class CSIModel;
class CSIMaterial;
class CSIEnvelope;
class CSITransform;

// The host matrix of a dotXSI transform: scale, rotation about X, Z and -Y,
// translation, with the file's Y axis as the host's Z axis.
Matrix3 TransformToMatrix(const CSITransform& transform);
// The text after the first '.', or the whole text when it has none ("" for null).
std::string NameAfterDot(const char* text);
// True for the scene root the exporter writes ("model_root").
bool IsModelRoot(const CSIModel* model);
// The models the build starts from: the top-level models, each "model_root"
// replaced by its children.
std::vector<CSIModel*> XsiStartModels(CSIModel* first);

class CXsiImport : public CalderaDescribed<SceneImport> {
  public:
    explicit CXsiImport(CalderaShell& shell);
    ~CXsiImport() override;

    int DoImport(const char* name, ImpInterface* ii, Interface* i, BOOL suppressPrompts = FALSE) override;

    CXsiImportOptions& Options() { return m_options; }

    // The scene builder (valid during DoImport).
    void BuildModel(CSIModel* model, INode* parent);
    void SetupNode(CSIModel* model, INode* node);
    void BuildObject(CSIModel* model, INode* node);
    void BuildMaterial(CSIModel* model, INode* node, Mesh& mesh);
    ImpNode* CreateChildNode(INode* parent);
    INode* FindNodeByName(const std::string& name, INode* start);
    Matrix3 ModelTransform(CSIModel* model);

    // Animation, bones, chains and envelopes.
    void ImportAnimation(INode* node, CSIModel* model);
    std::vector<Matrix3> ParentTransforms(CSIModel* model, int frames);
    void BuildBones(CSIModel* model, INode* parent);
    void BuildIKChain(CSIModel* model, INode* parent);
    INode* BuildJoint(CSIModel* joint, int index, INode* parent, CSIModel* ikRootModel);
    void BuildEffector(INode* lastJoint, CSIModel* ikRootModel);
    void MakeBone(CSIModel* model, INode* node, float length);
    void ConfigureBone(INode* node);
    void ImportEnvelopes(CSIModel* model);

  private:
    // Load, end frame, dialog, save: false when the user cancelled (result
    // in *result).
    bool RunOptionSequence(int* result);
    int ReadFile(const char* name);
    void Build();
    void SetFrameRate();
    void Warn(const std::string& line);
    void ShowWarnings();
    TimeValue FrameTime(long long frame) const;
    void IndexNode(INode* node);
    void BuildNodeIndex();
    void BuildEnvelopeIndex();
    Mtl* MaterialFor(CSIMaterial* material);

    CalderaShell& m_shell;
    CXsiImportOptions m_options;
    ImpInterface* m_impInterface = nullptr;
    Interface* m_interface = nullptr;
    BOOL m_suppressPrompts = FALSE;
    std::unique_ptr<CXsiScene> m_scene;

    // What one import keeps so that each question is asked once.
    std::map<const CSIMaterial*, Mtl*> m_materials;
    std::unordered_map<std::string, INode*> m_nodeIndex;
    bool m_nodeIndexBuilt = false;
    std::unordered_map<std::string, std::vector<const CSIEnvelope*>> m_envelopes;
    long long m_lastAnimatedFrame = -1;
    std::vector<std::string> m_warnings;
    std::set<std::string> m_warned;
};
