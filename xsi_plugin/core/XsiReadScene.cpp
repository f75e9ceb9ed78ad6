// Reading of the header line, the top level and the scene, material and
// envelope templates.
#include <cstring>

#include "XsiErrors.h"
#include "XsiKeywordTables.h"
#include "XsiLimits.h"
#include "XsiRead.h"
#include "XsiScene.h"

using namespace xsiread;
using namespace xsitables;

// ---- header line ----

void CXsiHeader::Read(CTokenizer* tok, CXsiScene*) {
    CKeywordScope scope(tok, kHeaderXsi);
    tok->ExpectToken(13, 0u, 0u);
    int n = tok->GetInteger(0u, 0u);
    m_nVersion = n / 100;
    m_nRevision = n % 100;
    if (m_nVersion != 3) throw xsierr::kOnlyVersion3;
    if (m_nRevision > 0) throw xsierr::kRevision;
    int format;
    {
        CTokenHolder t(tok->GetToken(kHeaderFormat, 0u, 0u));
        format = t.Type();
    }
    switch (format) {
    case 14:
        std::strcpy(m_szFormat, "txt");
        m_nFloatSize = tok->GetInteger(0u, 0u);
        return;
    case 15: std::strcpy(m_szFormat, "bin"); throw xsierr::kBinFormat;
    case 16: {
        std::strcpy(m_szFormat, "com");
        int compression;
        {
            CTokenHolder t(tok->GetToken(kHeaderCompression, 0u, 0u));
            compression = t.Type();
        }
        if (compression == 17 || compression == 18) {
            std::strcpy(m_szCompression, compression == 17 ? "lzw" : "zip");
            throw xsierr::kComFormat;
        }
        throw xsierr::kCompression;
    }
    default: throw xsierr::kFormat;
    }
}

// ---- the scene ----

void CXsiScene::SetFileName(const char* name) {
    if (!name) {
        m_FileName.Clear();
        return;
    }
    m_FileName.Set(name);
    m_FileInfo.m_ProjectName.Set(name);
}

bool CXsiScene::Load() {
    if (!m_FileName.Get()) return false;
    CTokenizer* tok = GetTokenizer();
    tok->SetSymbols(kSymbols);
    bool opened = tok->AddParseFile(m_FileName.Get(), 0);
    tok->SetFlags(TKF_RAW_STRINGS | TKF_DOT_IDENTIFIERS | TKF_SLASH_IDENTIFIERS);
    if (!opened) throw xsierr::kCannotOpen;
    // Nothing has been read yet: the bytes left are the file's size.
    CInputScope input(nullptr, tok->GetBytesLeft(), m_FileName.Get());
    Parse(tok);
    return true;
}

void CXsiScene::LoadMemory(const char* data, uint32_t size) {
    CTokenizer* tok = GetTokenizer();
    tok->SetSymbols(kSymbols);
    tok->AddParseMemory(data, size);
    tok->SetFlags(TKF_RAW_STRINGS | TKF_DOT_IDENTIFIERS | TKF_SLASH_IDENTIFIERS);
    CInputScope input(data, size, nullptr);
    Parse(tok);
}

void CXsiScene::Parse(CTokenizer* tok) {
    m_Header.Read(tok, this);
    tok->SetKeywords(kTopLevel);
    for (;;) {
        CTokenHolder token(Next(tok));
        switch (token.Type()) {
        case TK_END: return;
        case XSI_SI_FileInfo: m_FileInfo.Read(tok, this); break;
        case XSI_SI_Scene: m_SceneInfo.Read(tok, this); break;
        case XSI_SI_CoordinateSystem: m_CoordinateSystem.Read(tok, this); break;
        case XSI_SI_Angle: m_Angle.Read(tok, this); break;
        case XSI_SI_Ambience: m_Ambience.Read(tok, this); break;
        case XSI_SI_MaterialLibrary: m_MaterialLibrary.Read(tok, this); break;
        case XSI_SI_Model: {
            CSIModel* model = new CSIModel;
            AddModel(model);
            model->Read(tok, this);
            break;
        }
        case XSI_SI_Light: {
            CSILight* light = new CSILight;
            m_Lights.Append(light);
            light->Read(tok, this);
            break;
        }
        case XSI_SI_EnvelopeList: {
            CSIEnvelopeList* list = new CSIEnvelopeList;
            m_EnvelopeLists.Append(list);
            list->Read(tok, this);
            break;
        }
        default: {
            // Not read: drop the token, an optional name and the block.
            token.Reset();
            CTokenHolder name(tok->AcceptToken(TK_IDENTIFIER, TKF_DIGIT_IDENTIFIERS, 0u));
            tok->SkipBlock(XSI_LBRACE, XSI_RBRACE);
            break;
        }
        }
    }
}

// ---- scene-level templates ----

void CSIFileInfo::Read(CTokenizer* tok, CXsiScene*) {
    Open(tok);
    ReadText(tok, m_ProjectName);
    ReadText(tok, m_UserName);
    ReadText(tok, m_SavedDateTime);
    ReadText(tok, m_Originator);
    Close(tok);
}

void CSIScene::Read(CTokenizer* tok, CXsiScene*) {
    ReadName(tok, m_Name);
    Open(tok);
    m_bSeconds = ReadEnum(tok, kTiming) == 9;
    m_dStart = ReadDouble(tok);
    m_dEnd = ReadDouble(tok);
    m_dFrameRate = ReadDouble(tok);
    Close(tok);
}

void CSICoordinateSystem::Read(CTokenizer* tok, CXsiScene*) {
    ReadName(tok, m_Name);
    Open(tok);
    m_nHandRotation = ReadInt(tok);
    m_nUAxis = ReadInt(tok);
    m_nVAxis = ReadInt(tok);
    m_nXAxis = ReadInt(tok);
    m_nYAxis = ReadInt(tok);
    m_nZAxis = ReadInt(tok);
    Close(tok);
}

void CSIAngle::Read(CTokenizer* tok, CXsiScene*) {
    Open(tok);
    m_nUnit = ReadInt(tok);
    Close(tok);
}

void CSIAmbience::Read(CTokenizer* tok, CXsiScene*) {
    Open(tok);
    m_dRed = ReadDouble(tok);
    m_dGreen = ReadDouble(tok);
    m_dBlue = ReadDouble(tok);
    Close(tok);
}

// ---- materials ----

void CSIMaterialLibrary::Read(CTokenizer* tok, CXsiScene* scene) {
    CKeywordScope scope(tok, kMaterialLibrary);
    ReadName(tok, m_Name);
    Open(tok);
    int count = ReadInt(tok);
    for (int i = 0; i < count; ++i) {
        tok->ExpectToken(XSI_SI_Material, 0u, 0u);
        CSIMaterial* material = ReadUnlinked(new CSIMaterial, tok, scene);
        AddMaterial(material);
    }
    Close(tok);
}

void CSIMaterial::Read(CTokenizer* tok, CXsiScene* scene) {
    CKeywordScope scope(tok, kMaterial);
    ReadName(tok, m_Name);
    Open(tok);
    m_Diffuse.Read(tok, scene);
    m_dPower = ReadDouble(tok);
    m_Specular.Read(tok, scene);
    m_Emissive.Read(tok, scene);
    m_nShadingModel = ReadInt(tok);
    m_Ambient.Read(tok, scene);
    for (;;) {
        int type = NextType(tok);
        if (type == XSI_RBRACE) return;
        if (type == XSI_SI_Texture2D) {
            CSITexture2D* texture = ReadUnlinked(new CSITexture2D, tok, scene);
            m_Textures.Append(texture);
        } else if (type == XSI_SI_FCurve) {
            CSIFCurve* curve = ReadUnlinked(new CSIFCurve, tok, scene);
            m_FCurves.Append(curve);
        } else {
            BadHeader(tok, xsierr::kHeaderMaterial);
        }
    }
}

void CSITexture2D::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, m_Name);
    Open(tok);
    ReadText(tok, m_ImageFileName);
    m_nMappingType = ReadInt(tok);
    m_nWidth = ReadInt(tok);
    m_nHeight = ReadInt(tok);
    m_nCropUMin = ReadInt(tok);
    m_nCropUMax = ReadInt(tok);
    m_nCropVMin = ReadInt(tok);
    m_nCropVMax = ReadInt(tok);
    m_bUVSwap = ReadBool(tok);
    m_nURepeat = ReadInt(tok);
    m_nVRepeat = ReadInt(tok);
    m_bUAlternate = ReadBool(tok);
    m_bVAlternate = ReadBool(tok);
    m_dUScale = ReadDouble(tok);
    m_dVScale = ReadDouble(tok);
    m_dUOffset = ReadDouble(tok);
    m_dVOffset = ReadDouble(tok);
    m_Projection.Read(tok, scene);
    m_nBlendingType = ReadInt(tok);
    m_dBlending = ReadDouble(tok);
    m_dAmbient = ReadDouble(tok);
    m_dDiffuse = ReadDouble(tok);
    m_dSpecular = ReadDouble(tok);
    m_dTransparency = ReadDouble(tok);
    m_dReflectivity = ReadDouble(tok);
    m_dRoughness = ReadDouble(tok);
    Close(tok);
}

// ---- envelopes ----

void CSIEnvelopeList::Read(CTokenizer* tok, CXsiScene* scene) {
    CKeywordScope scope(tok, kEnvelopeList);
    ReadName(tok, m_Name);
    Open(tok);
    int count = ReadInt(tok);
    for (int i = 0; i < count; ++i) {
        tok->ExpectToken(XSI_SI_Envelope, 0u, 0u);
        CSIEnvelope* envelope = ReadUnlinked(new CSIEnvelope, tok, scene);
        m_Envelopes.Append(envelope);
    }
    Close(tok);
}

void CSIEnvelope::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, m_Name);
    Open(tok);
    ReadText(tok, m_Envelope);
    ReadText(tok, m_Deformer);
    int n = ReadCount(tok, 2 * kXsiMinValueBytes, xsierr::kCountEnvelope);
    if (static_cast<size_t>(n) > m_Weights.size()) m_Weights.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int index = ReadInt(tok);
        double weight = ReadDouble(tok);
        if (index < 0) throw xsierr::kIndexEnvelope;
        if (index >= m_nWeightCount)
            UseSparse(scene, static_cast<int64_t>(index) + 1 - std::max(m_nWeightCount, n), xsierr::kIndexEnvelope);
        SetWeight(index, weight);
    }
    Close(tok);
}
