// Reading of custom parameter sets, lights and the mixer family.
#include "XsiErrors.h"
#include "XsiKeywordTables.h"
#include "XsiRead.h"
#include "XsiScene.h"

using namespace xsiread;
using namespace xsitables;

// ---- parameter values ----

void CTextPSetVariant::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadText(tok, scene, m_Value);
}

// Each parameter is a name, a type word and a value whose form depends on that type.
// m_nDeclaredCount keeps the count as written, and zero or a negative number reads no parameters.
void CXSICustomPSet::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    ReadText(tok, scene, m_Propagation);
    m_nDeclaredCount = ReadInt(tok);
    for (int i = 0; i < m_nDeclaredCount; ++i) {
        CXsiText name;
        ReadText(tok, scene, name);
        int type = ReadEnum(tok, scene, kPSetTypes);
        CPSetVariant* value = CreatePSetVariant(type);
        // ReadEnum gives -1 for a type word that kPSetTypes does not hold; when no variant is
        // created for the type, the read ends here, before anything is appended.
        if (!value) throw xsierr::kVariant;
        value->SetName(name.Get());
        // The variant joins m_Values only once its value has been read, so the list never holds a
        // half-read one.
        m_Values.Append(ReadUnlinked(value, tok, scene));
    }
    Close(tok);
}

// ---- SI_Light ----

void CSILight::Read(CTokenizer* tok, CXsiScene* scene) {
    KeywordTableScope scope(tok, kFCurveOnly);
    ReadName(tok, scene, m_Name);
    Open(tok);
    m_nType = ReadInt(tok);
    m_Color.Read(tok, scene);
    // The type decides which numbers follow, so one outside 0 to 3 must stop the read before the
    // position.
    if (m_nType < 0 || m_nType > 3) throw xsierr::kLightType;
    for (double& v : m_dPosition) v = ReadDouble(tok);
    // Types 0 and 1 have only a position. Type 2 adds interest, cone and spread, and type 3 adds
    // the interest alone.
    if (m_nType >= 2) {
        for (double& v : m_dInterest) v = ReadDouble(tok);
        if (m_nType == 2) {
            m_dCone = ReadDouble(tok);
            m_dSpread = ReadDouble(tok);
        }
    }
    // ReadChildList also takes the closing brace, so a Close after it would ask for a second one.
    ReadChildList(tok, scene, XSI_SI_FCurve, m_FCurves, xsierr::kHeaderLight);
}

// ---- mixer family ----

void CXSIMixer::Read(CTokenizer* tok, CXsiScene* scene) {
    KeywordTableScope scope(tok, kMixer);
    ReadName(tok, scene, m_Name);
    Open(tok);
    for (bool& f : m_bFlag) f = ReadBool(tok);
    // Actions and tracks may come in any order and number; each kind keeps its own order in its
    // list.
    ReadChildLists(tok, scene, XSI_XSI_Action, m_Actions, XSI_XSI_Track, m_Tracks, xsierr::kHeaderMixer);
}

void CXSIAction::Read(CTokenizer* tok, CXsiScene* scene) {
    KeywordTableScope scope(tok, kAction);
    ReadName(tok, scene, m_Name);
    Open(tok);
    m_dValue1 = ReadDouble(tok);
    m_dValue2 = ReadDouble(tok);
    m_nValue = ReadInt(tok);
    ReadChildLists(tok, scene, XSI_SI_FCurve, m_FCurves, XSI_XSI_StaticValues, m_StaticValues, xsierr::kHeaderAction);
}

// Holds no nested templates, so it sets no keyword table and ends with a plain Close.
void CXSIStaticValues::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    m_bFlag = ReadBool(tok);
    ReadText(tok, scene, m_Text);
    m_dValue = ReadDouble(tok);
    Close(tok);
}

void CXSITrack::Read(CTokenizer* tok, CXsiScene* scene) {
    KeywordTableScope scope(tok, kTrack);
    ReadName(tok, scene, m_Name);
    Open(tok);
    for (bool& f : m_bFlag) f = ReadBool(tok);
    ReadChildList(tok, scene, XSI_XSI_ActionClip, m_ActionClips, xsierr::kHeaderTrack);
}

void CXSIActionClip::Read(CTokenizer* tok, CXsiScene* scene) {
    KeywordTableScope scope(tok, kActionClip);
    ReadName(tok, scene, m_Name);
    Open(tok);
    m_dValue1 = ReadDouble(tok);
    m_dValue2 = ReadDouble(tok);
    ReadText(tok, scene, m_Text);
    m_bFlag = ReadBool(tok);
    m_dValue3 = ReadDouble(tok);
    m_nValue1 = ReadInt(tok);
    m_nValue2 = ReadInt(tok);
    ReadChildList(tok, scene, XSI_XSI_TimeControl, m_TimeControls, xsierr::kHeaderActionClip);
}

void CXSITimeControl::Read(CTokenizer* tok, CXsiScene* scene) {
    KeywordTableScope scope(tok, kTimeControl);
    ReadName(tok, scene, m_Name);
    Open(tok);
    for (int& v : m_nValue) v = ReadInt(tok);
    m_dValue = ReadDouble(tok);
    ReadChildList(tok, scene, XSI_XSI_Extrapolation, m_Extrapolations, xsierr::kHeaderTimeControl);
}

// The name goes through GetText instead of ReadName, so it is not optional here. No comma follows
// it, and m_Name takes over the buffer.
void CXSIExtrapolation::Read(CTokenizer* tok, CXsiScene* scene) {
    m_Name.Adopt(GetText(tok, scene));
    Open(tok);
    ReadText(tok, scene, m_Text);
    m_nValue = ReadInt(tok);
    Close(tok);
}
