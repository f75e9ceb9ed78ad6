// Reading of the header line, the top level and the scene, material and
// envelope templates.
#include <cstring>

#include "WholeFile.h"
#include "XsiErrors.h"
#include "XsiKeywordTables.h"
#include "XsiLimits.h"
#include "XsiRead.h"
#include "XsiScene.h"

using namespace xsiread;
using namespace xsitables;

// ---- header line ----

void CXsiHeader::Read(CTokenizer* tok, CXsiScene*) {
    KeywordTableScope scope(tok, kHeaderXsi);
    tok->ExpectToken(XSI_HEADER_XSI, 0u, 0u);
    // Version and revision share one integer: 300 splits into 3 and 0, while 350 gives 3 and 50
    // and fails the revision check. Of all integers, 300 alone passes both tests below.
    int n = tok->GetInteger(0u, 0u);
    m_nVersion = n / 100;
    m_nRevision = n % 100;
    if (m_nVersion != 3) throw xsierr::kOnlyVersion3;
    if (m_nRevision > 0) throw xsierr::kRevision;
    int format = TypeOf(TokenPtr(tok->GetToken(kHeaderFormat, 0u, 0u)));
    switch (format) {
    // The one format that returns normally. A float size follows it in the header line; the two
    // other known formats end in a throw before any size is read.
    case XSI_FORMAT_TXT:
        std::strcpy(m_szFormat, "txt");
        m_nFloatSize = tok->GetInteger(0u, 0u);
        return;
    case XSI_FORMAT_BIN: std::strcpy(m_szFormat, "bin"); throw xsierr::kBinFormat;
    case XSI_FORMAT_COM: {
        // The name is stored before the compression is looked at, so m_szFormat holds "com"
        // whichever error follows. The three letters and their terminator exactly fill the
        // four-byte array.
        std::strcpy(m_szFormat, "com");
        int compression = TypeOf(TokenPtr(tok->GetToken(kHeaderCompression, 0u, 0u)));
        if (compression == XSI_COMPRESSION_LZW || compression == XSI_COMPRESSION_ZIP) {
            std::strcpy(m_szCompression, compression == XSI_COMPRESSION_LZW ? "lzw" : "zip");
            throw xsierr::kComFormat;
        }
        throw xsierr::kCompression;
    }
    default: throw xsierr::kFormat;
    }
}

// ---- the scene ----

void CXsiScene::SetFileName(const char* name) {
    // A null name clears the file name and leaves the project name as it was. Otherwise the
    // project name starts out equal to the file name, and a FileInfo template met later reads into
    // that same field.
    if (!name) {
        m_FileName.Clear();
        return;
    }
    m_FileName.Set(name);
    m_FileInfo.m_ProjectName.Set(name);
}

bool CXsiScene::Load(CTokenizer* tok) {
    if (!m_FileName.Get()) return false;
    tok->SetSymbols(kSymbols);
    // Only a regular file is given to the tokenizer: a folder or a pipe is
    // a file that cannot be opened.
    bool opened = base::IsRegularFile(m_FileName.Get()) && tok->AddParseFile(m_FileName.Get(), 0);
    tok->SetFlags(kXsiReaderFlags);
    // Thrown before Begin, so a file that fails to open leaves m_readState as it was.
    if (!opened) throw xsierr::kCannotOpen;
    // Nothing has been read yet: the bytes left are the file's size.
    m_readState.Begin(nullptr, tok->GetBytesLeft(), m_FileName.Get());
    Parse(tok);
    return true;
}

void CXsiScene::LoadMemory(CTokenizer* tok, const char* data, uint32_t size) {
    tok->SetSymbols(kSymbols);
    tok->AddParseMemory(data, size);
    tok->SetFlags(kXsiReaderFlags);
    // The state keeps this pointer and copies no text, which is why the buffer has to outlive the
    // parse and its error report.
    m_readState.Begin(data, size, nullptr);
    Parse(tok);
}

void CXsiScene::Parse(CTokenizer* tok) {
    // The header has to come first: it uses its own keyword table and throws for input the rest of
    // the reader does not handle. After it, the top-level table is set and templates are taken in
    // whatever order they occur until the tokenizer reports the end. A repeated FileInfo, Scene or
    // Angle reads into the same member again, whereas models, lights and envelope lists get a new
    // object per template.
    m_Header.Read(tok, this);
    tok->SetKeywords(kTopLevel);
    for (;;) {
        TokenPtr token = Next(tok);
        switch (TypeOf(token)) {
        case TK_END: return;
        case XSI_SI_FileInfo: m_FileInfo.Read(tok, this); break;
        case XSI_SI_Scene: m_SceneInfo.Read(tok, this); break;
        case XSI_SI_CoordinateSystem: m_CoordinateSystem.Read(tok, this); break;
        case XSI_SI_Angle: m_Angle.Read(tok, this); break;
        case XSI_SI_Ambience: m_Ambience.Read(tok, this); break;
        case XSI_SI_MaterialLibrary: m_MaterialLibrary.Read(tok, this); break;
        case XSI_SI_Model: {
            CSIModel* model = new CSIModel;
            // Linked before it is read: if Read throws halfway, m_Models already holds the object
            // and the only pointer to it is not lost. Lights and envelope lists below follow the
            // same order.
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
            token.reset();
            TokenPtr name(tok->AcceptToken(TK_IDENTIFIER, kXsiNameFlags, 0u));
            tok->SkipBlock(XSI_LBRACE, XSI_RBRACE);
            break;
        }
        }
    }
}

// ---- scene-level templates ----

void CSIFileInfo::Read(CTokenizer* tok, CXsiScene* scene) {
    // Fields are told apart by position alone, here and in the templates below, so the order of
    // the reads is the file layout and swapping two lines would swap their values.
    Open(tok);
    ReadText(tok, scene, m_ProjectName);
    ReadText(tok, scene, m_UserName);
    ReadText(tok, scene, m_SavedDateTime);
    ReadText(tok, scene, m_Originator);
    Close(tok);
}

void CSIScene::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    // Only the seconds keyword gives true; another timing word from the table gives false.
    m_bSeconds = ReadEnum(tok, scene, kTiming) == XSI_TIMING_SECONDS;
    m_dStart = ReadDouble(tok);
    m_dEnd = ReadDouble(tok);
    m_dFrameRate = ReadDouble(tok);
    Close(tok);
}

void CSICoordinateSystem::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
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
    KeywordTableScope scope(tok, kMaterialLibrary);
    ReadName(tok, scene, m_Name);
    Open(tok);
    // AddMaterial takes its key from m_Name, so it must be handed a material whose name has
    // already been read; otherwise it would be filed under the empty name.
    ReadCountedChildren<CSIMaterial>(tok, scene, XSI_SI_Material, [&](CSIMaterial* m) { AddMaterial(m); });
    Close(tok);
}

void CSIMaterial::Read(CTokenizer* tok, CXsiScene* scene) {
    KeywordTableScope scope(tok, kMaterial);
    ReadName(tok, scene, m_Name);
    Open(tok);
    // These values are required and come in a fixed order. The loop after them takes textures and
    // curves in any number and mixture.
    m_Diffuse.Read(tok, scene);
    m_dPower = ReadDouble(tok);
    m_Specular.Read(tok, scene);
    m_Emissive.Read(tok, scene);
    m_nShadingModel = ReadInt(tok);
    m_Ambient.Read(tok, scene);
    for (;;) {
        int type = NextType(tok);
        // NextType has already taken the closing brace, so this returns directly, where the other
        // templates call Close.
        if (type == XSI_RBRACE) return;
        if (type == XSI_SI_Texture2D) {
            // Appended after the read returns, so a throw from ReadUnlinked leaves m_Textures
            // unchanged. Curves are handled alike.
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
    ReadName(tok, scene, m_Name);
    Open(tok);
    ReadText(tok, scene, m_ImageFileName);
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
    // The projection matrix sits between the offsets and the blending type; moving this call would
    // make every later value land in the wrong field.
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
    KeywordTableScope scope(tok, kEnvelopeList);
    ReadName(tok, scene, m_Name);
    Open(tok);
    ReadCountedChildren<CSIEnvelope>(tok, scene, XSI_SI_Envelope, [&](CSIEnvelope* e) { m_Envelopes.Append(e); });
    Close(tok);
}

void CSIEnvelope::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    ReadText(tok, scene, m_Envelope);
    ReadText(tok, scene, m_Deformer);
    // An entry is an index and a weight, two values, hence twice the minimum size.
    int n = ReadCount(tok, 2 * kXsiMinValueBytes, xsierr::kCountEnvelope);
    // Room for n entries lets indices 0 to n - 1 be stored without reallocation, in whatever order
    // they come.
    if (static_cast<size_t>(n) > m_Weights.size()) m_Weights.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int index = ReadInt(tok);
        double weight = ReadDouble(tok);
        // Checked here because SetWeight silently ignores a negative index, which would hide the
        // bad entry.
        if (index < 0) throw xsierr::kIndexEnvelope;
        // Must run before SetWeight, which does the growing. The amount passed is what the index
        // adds beyond both the present size and the written count: with n = 10 and no weights yet,
        // index 24 gives 25 - 10 = 15; index 29 after that gives 30 - 25 = 5. The index is widened
        // before 1 is added, so the largest int does not overflow in this sum.
        if (index >= m_nWeightCount)
            UseSparse(scene, static_cast<int64_t>(index) + 1 - std::max(m_nWeightCount, n), xsierr::kIndexEnvelope);
        // An index that occurs twice keeps the later weight, and indices skipped over hold 0.0.
        SetWeight(index, weight);
    }
    Close(tok);
}
