// The SourceSafe automation interfaces as the stand-in server and its
// callers see them: dual interfaces whose calls go through the vtable.
#pragma once

#include <oaidl.h>
#include <objbase.h>

// Program id and class id of the stand-in server.
inline constexpr const wchar_t kSourceSafeProgId[] = L"SourceSafe";
// DllGetClassObject compares against this id and refuses every other class, so a client and the
// server must be built with the same value.
inline const CLSID CLSID_SourceSafeStandIn = {
    0x157FBDB4, 0xFBD3, 0x46FA, {0x91, 0x48, 0xFD, 0x7F, 0xA9, 0x89, 0xA4, 0xBF}};

// The interface ids are used in two ways: callers pass them to QueryInterface, and the server's
// Object template takes one as a reference argument to know which interface it answers for.
inline const IID IID_IVSSDatabase = {0x783CD4E2, 0x9D54, 0x11CF, {0xB8, 0xEE, 0x00, 0x60, 0x8C, 0xC9, 0xA7, 0x1F}};
inline const IID IID_IVSSCheckout = {0x783CD4E6, 0x9D54, 0x11CF, {0xB8, 0xEE, 0x00, 0x60, 0x8C, 0xC9, 0xA7, 0x1F}};
inline const IID IID_IVSSItem = {0x1221F7B1, 0x5C91, 0x4E1C, {0xB3, 0x6B, 0xB8, 0xCB, 0xA4, 0x26, 0x19, 0x89}};
inline const IID IID_IVSSCheckouts = {0xEC6B63D8, 0x65E7, 0x4110, {0xAC, 0xC4, 0xDB, 0xE4, 0x6B, 0x45, 0x1C, 0x6C}};

// Failure results: FACILITY_ITF codes, one per store failure.
inline constexpr HRESULT kVssNotFound = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x201);
// Also returned when the caller's own user already has the file out. As a number it is 0x80040202:
// the error bit, facility 4 and code 0x202.
inline constexpr HRESULT kVssCheckedOutByOther = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x202);
inline constexpr HRESULT kVssNotCheckedOutByYou = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x203);
inline constexpr HRESULT kVssAlreadyExists = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x204);
inline constexpr HRESULT kVssBadPath = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x205);
// Besides a failed Open, this is what the database methods return while no store is open.
inline constexpr HRESULT kVssNoIni = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x206);
// The catch-all for a store status without a code of its own, such as an unreadable record or a
// failed file operation.
inline constexpr HRESULT kVssFailed = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x207);

struct IVSSItem;
struct IVSSCheckouts;

// The order of the methods is the binary contract, here and in the interfaces below. Three
// IUnknown and four IDispatch slots come first, so get_Username is slot 7 counted from zero;
// inserting or reordering a method makes callers that are already built call the wrong one.
struct IVSSCheckout : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Username(BSTR* user) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LocalSpec(BSTR* local) = 0;
};

struct IVSSCheckouts : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Count(long* count) = 0;
    // An IEnumVARIANT whose elements hold IDispatch pointers to IVSSCheckout objects.
    virtual HRESULT STDMETHODCALLTYPE _NewEnum(IUnknown** enumerator) = 0;
};

struct IVSSItem : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Spec(BSTR* spec) = 0;
    // Non-zero when anyone has the file checked out.
    virtual HRESULT STDMETHODCALLTYPE get_IsCheckedOut(long* status) = 0;
    // The server hands back a snapshot taken at the call, so later check-outs do not show up in
    // it.
    virtual HRESULT STDMETHODCALLTYPE get_Checkouts(IVSSCheckouts** checkouts) = 0;
    // The server ignores comment and flags in all the methods that take them.
    virtual HRESULT STDMETHODCALLTYPE Checkout(BSTR comment, BSTR local, long flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Checkin(BSTR comment, BSTR local, long flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UndoCheckout(BSTR local, long flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Add(BSTR local, BSTR comment, long flags, IVSSItem** item) = 0;
    virtual HRESULT STDMETHODCALLTYPE NewSubproject(BSTR name, BSTR comment, IVSSItem** item) = 0;
};

struct IVSSDatabase : public IDispatch {
    // Has to succeed before any other method of this interface is useful.
    virtual HRESULT STDMETHODCALLTYPE Open(BSTR ini, BSTR user, BSTR password) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentProject(BSTR* project) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_CurrentProject(BSTR project) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VSSItem(BSTR spec, VARIANT_BOOL deleted, IVSSItem** item) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_UserName(BSTR* user) = 0;
};
