// The container of one import's template tree, and the header line.
#pragma once

#include <cstdint>

#include "XsiCustom.h"
#include "XsiMesh.h"
#include "XsiModel.h"
#include "XsiReadState.h"
#include "XsiSceneTemplates.h"
#include "XsiTemplate.h"

class CXsiHeader : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);

    int m_nVersion = 3;
    int m_nRevision = 0;
    char m_szFormat[4] = "txt";
    char m_szCompression[4] = "";
    int m_nFloatSize = 32;
};

class CXsiScene : public CXsiTemplate {
  public:
    CXsiScene() = default;
    ~CXsiScene() override = default;
    CXsiScene(const CXsiScene&) = delete;
    CXsiScene& operator=(const CXsiScene&) = delete;

    void SetFileName(const char* name);
    const char* GetFileName() const { return m_FileName.Get(); }
    // Reads the file with the process-wide tokenizer; false only without a
    // file name. Errors are thrown: a CTokenizerExceptionError pointer or a
    // constant text.
    bool Load() { return m_FileName.Get() ? Load(GetTokenizer()) : false; }
    // The same with the tokenizer given.
    bool Load(CTokenizer* tok);
    // Reads dotXSI text from memory (kept by the caller until read).
    void LoadMemory(CTokenizer* tok, const char* data, uint32_t size);

    void AddModel(CSIModel* model) { m_Models.Append(model); }

    CSIScene* GetSceneInfo() { return &m_SceneInfo; }
    CSIMaterialLibrary* GetMaterialLibrary() { return &m_MaterialLibrary; }
    CSIModel* GetModels() const { return m_Models.First(); }
    CSIEnvelopeList* GetEnvelopeLists() const { return m_EnvelopeLists.First(); }
    CSILight* GetLights() const { return m_Lights.First(); }

    CXsiHeader m_Header;
    CSIFileInfo m_FileInfo;
    CSIScene m_SceneInfo;
    CSICoordinateSystem m_CoordinateSystem;
    CSIAngle m_Angle;
    CSIAmbience m_Ambience;
    CSIMaterialLibrary m_MaterialLibrary;
    CXsiList<CSIModel> m_Models;
    CXsiList<CSILight> m_Lights;
    CXsiList<CSIEnvelopeList> m_EnvelopeLists;
    CXsiText m_FileName;

    // What the read in progress keeps.
    XsiReadState m_readState;

  private:
    void Parse(CTokenizer* tok);
};
