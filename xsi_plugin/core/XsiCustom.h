// Custom parameter sets, lights and the animation mixer family.
#pragma once

#include <cstdint>

#include "XsiKeywords.h"
#include "XsiModel.h"
#include "XsiRead.h"
#include "XsiTemplate.h"
#include "XsiValues.h"

// One named parameter value, linked to the next through m_pNext. Code that holds only the base
// pointer uses GetType to choose the derived class to cast to, as the scene dump does, so a class
// must return the id that belongs to it. Copying is disabled; a memberwise copy would also carry
// the link to the next value.
class CPSetVariant : public CXsiTemplate {
  public:
    CPSetVariant() = default;
    CPSetVariant(const CPSetVariant&) = delete;
    CPSetVariant& operator=(const CPSetVariant&) = delete;
    ~CPSetVariant() override = default;
    // Size in bytes of what GetData points at; for text this is the string length without its
    // terminator.
    virtual int GetSize() const = 0;
    virtual const void* GetData() const = 0;
    virtual int GetType() const = 0;
    // The base version consumes nothing from the tokenizer; the value classes override it.
    virtual void Read(CTokenizer* tok, CXsiScene* scene);

    void SetName(const char* name) { m_Name.Set(name); }
    const char* GetName() const { return m_Name.Get(); }
    CPSetVariant* GetNext() const { return m_pNext; }
    void SetNext(CPSetVariant* next) { m_pNext = next; }

    CXsiText m_Name;
    CPSetVariant* m_pNext = nullptr;
};

class CTextPSetVariant : public CPSetVariant {
  public:
    int GetSize() const override;
    // Points into m_Value, so it is null when the text is null, and GetSize is then 0.
    const void* GetData() const override { return m_Value.Get(); }
    int GetType() const override { return PSET_TEXT; }
    void Read(CTokenizer* tok, CXsiScene* scene) override;
    CXsiText m_Value;
};

// A value of a fixed-size type, kept as read; its data is the value itself.
template <class T, int Type, T (*ReadValue)(CTokenizer*)>
class ScalarPSetVariant : public CPSetVariant {
  public:
    // Follows the stored type and not the name of the id: a small integer reports 4 bytes, the
    // same as an integer.
    int GetSize() const override { return static_cast<int>(sizeof(T)); }
    // The pointer refers to the member itself and is valid only as long as this object lives.
    const void* GetData() const override { return &m_value; }
    int GetType() const override { return Type; }
    void Read(CTokenizer* tok, CXsiScene*) override { m_value = ReadValue(tok); }
    T GetValue() const { return m_value; }

    T m_value{};
};

using CBooleanPSetVariant = ScalarPSetVariant<bool, PSET_BOOLEAN, xsiread::ReadBool>;
using CIntegerPSetVariant = ScalarPSetVariant<int32_t, PSET_INTEGER, xsiread::ReadInt>;
// Read and stored as a full 32-bit int.
using CSmallIntegerPSetVariant = ScalarPSetVariant<int32_t, PSET_SMALL_INTEGER, xsiread::ReadInt>;
using CFloatPSetVariant = ScalarPSetVariant<double, PSET_FLOAT, xsiread::ReadDouble>;

// Creates the value class of a type id (0 to 4), or null.
CPSetVariant* CreatePSetVariant(int type);

// A named set of values of mixed types, chained in m_Values in list order.
class CXSICustomPSet : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CXSICustomPSet* GetNext() const { return m_pNext; }
    const char* GetName() const { return m_Name.Get(); }
    const char* GetPropagation() const { return m_Propagation.Get(); }
    int GetDeclaredCount() const { return m_nDeclaredCount; }
    CPSetVariant* GetFirstValue() const { return m_Values.First(); }

    CXSICustomPSet* m_pNext = nullptr;
    CXsiText m_Name;
    CXsiText m_Propagation;
    // Held apart from the list: the dump prints this number but walks m_Values by its links, so
    // the two need not agree for the walk to end.
    int m_nDeclaredCount = 0;
    CXsiList<CPSetVariant> m_Values;
};

// Used both for lights inside a model and for those directly in the scene; the dump writes both in
// the same form.
class CSILight : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CSILight* GetNext() const { return m_pNext; }

    CXsiText m_Name;
    CSILight* m_pNext = nullptr;
    int m_nType = 3;
    CXsiRGB m_Color;
    double m_dPosition[3] = {0, 0, 0};
    double m_dInterest[3] = {0, 0, 0};
    double m_dCone = 0.0, m_dSpread = 0.0;
    CXsiList<CSIFCurve> m_FCurves;
};

class CXSIExtrapolation : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CXsiText m_Name;
    CXSIExtrapolation* m_pNext = nullptr;
    CXsiText m_Text;
    int m_nValue = 0;
};

// Belongs to an action clip and holds its own list of extrapolations, the innermost level of the
// mixer tree.
class CXSITimeControl : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CXsiText m_Name;
    CXSITimeControl* m_pNext = nullptr;
    int m_nValue[3] = {0, 0, 0};
    double m_dValue = 0.0;
    CXsiList<CXSIExtrapolation> m_Extrapolations;
};

// A clip on a track. The text and the numbers are kept without interpretation here.
class CXSIActionClip : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CXsiText m_Name;
    CXSIActionClip* m_pNext = nullptr;
    double m_dValue1 = 0.0, m_dValue2 = 0.0;
    CXsiText m_Text;
    bool m_bFlag = false;
    double m_dValue3 = 0.0;
    int m_nValue1 = 0, m_nValue2 = 0;
    CXsiList<CXSITimeControl> m_TimeControls;
};

class CXSITrack : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CXsiText m_Name;
    CXSITrack* m_pNext = nullptr;
    bool m_bFlag[3] = {false, false, false};
    CXsiList<CXSIActionClip> m_ActionClips;
};

class CXSIStaticValues : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CXsiText m_Name;
    CXSIStaticValues* m_pNext = nullptr;
    bool m_bFlag = false;
    CXsiText m_Text;
    double m_dValue = 0.0;
};

// Holds its animation in two forms side by side: function curves and static values.
class CXSIAction : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CXsiText m_Name;
    CXSIAction* m_pNext = nullptr;
    double m_dValue1 = 0.0, m_dValue2 = 0.0;
    int m_nValue = 0;
    CXsiList<CSIFCurve> m_FCurves;
    CXsiList<CXSIStaticValues> m_StaticValues;
};

// Root of the mixer tree. Actions and tracks are separate branches: a track leads to clips, a clip
// to time controls and those to extrapolations, while curves and static values hang under the
// actions.
class CXSIMixer : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CXsiText m_Name;
    CXSIMixer* m_pNext = nullptr;
    bool m_bFlag[6] = {false, false, false, false, false, false};
    CXsiList<CXSIAction> m_Actions;
    CXsiList<CXSITrack> m_Tracks;
};
