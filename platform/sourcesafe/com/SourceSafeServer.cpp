// The SourceSafe stand-in: an in-process automation server over the
// folder-backed store. IDispatch::Invoke is not implemented; callers use the
// vtable.
#include "SourceSafeAutomation.h"
#include "Store.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Live COM objects plus references held on the class factory. DllCanUnloadNow reads it, so a new
// class that skips this count could be unloaded while in use.
LONG g_objects = 0;
LONG g_locks = 0;

// Converts to the ANSI code page, in which the store keeps its strings. The length comes from
// SysStringLen, so the argument must be a real BSTR and not a plain wide string. Null and empty
// both give "", which the store reads as "use the default" for a user name or a check-in path.
std::string Narrow(BSTR text) {
    if (!text || !*text) return {};
    int length = SysStringLen(text);
    // The first call only measures. Because an explicit length is passed, the size counts no
    // terminating NUL and fits the string exactly.
    int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// The caller owns the BSTR and frees it with SysFreeString. Empty text gives an allocated empty
// BSTR rather than null, so a null result after this call means the allocation failed.
HRESULT Wide(const std::string& text, BSTR* out) {
    if (!out) return E_POINTER;
    int size = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    *out = SysAllocStringLen(nullptr, size);
    if (!*out) return E_OUTOFMEMORY;
    MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), *out, size);
    return S_OK;
}

// Several statuses fold into one code, so the mapping cannot be reversed: NotAProject becomes
// kVssNotFound, and BadRecord and IoError both reach the default.
HRESULT ToResult(sourcesafe::Status status) {
    using sourcesafe::Status;
    switch (status) {
    case Status::Ok: return S_OK;
    case Status::NotFound:
    case Status::NotAProject: return kVssNotFound;
    case Status::CheckedOutByOther:
    case Status::CheckedOutByYou: return kVssCheckedOutByOther;
    case Status::NotCheckedOutByYou: return kVssNotCheckedOutByYou;
    case Status::AlreadyExists: return kVssAlreadyExists;
    case Status::BadPath: return kVssBadPath;
    case Status::NoIni: return kVssNoIni;
    default: return kVssFailed;
    }
}

// IUnknown and the IDispatch calls nobody makes, for interface I with id kIid.
template <class I, const IID& kIid>
class Object : public I {
  public:
    Object() { InterlockedIncrement(&g_objects); }
    // Virtual because Release deletes through this base; the derived class's strings, vectors and
    // store pointer are destroyed only that way.
    virtual ~Object() { InterlockedDecrement(&g_objects); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kIid)) {
            *out = static_cast<I*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because m_refs no longer exists once the object has deleted
        // itself.
        LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0) delete this;
        return refs;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // Zero says there is no type information, in line with GetTypeInfo failing below.
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

  private:
    // An object starts with one reference, owned by whoever created it. Methods that return a new
    // object pass that reference on through the out pointer, so they must not call AddRef as well.
    LONG m_refs = 1;
};

using StorePtr = std::shared_ptr<sourcesafe::Store>;

// Holds its own copy of one check-out record, so it stays readable after the file is checked in or
// the store is released.
class Checkout final : public Object<IVSSCheckout, IID_IVSSCheckout> {
  public:
    explicit Checkout(sourcesafe::CheckoutRecord record) : m_record(std::move(record)) {}
    HRESULT STDMETHODCALLTYPE get_Username(BSTR* user) override { return Wide(m_record.user, user); }
    HRESULT STDMETHODCALLTYPE get_LocalSpec(BSTR* local) override { return Wide(m_record.localPath, local); }

  private:
    sourcesafe::CheckoutRecord m_record;
};

// Walks a private copy of the check-out list. IEnumVARIANT does not derive from IDispatch, so this
// class cannot use Object and repeats the reference and object counting itself.
class CheckoutEnum final : public IEnumVARIANT {
  public:
    explicit CheckoutEnum(std::vector<sourcesafe::CheckoutRecord> records, size_t next = 0)
        : m_records(std::move(records)), m_next(next) {
        InterlockedIncrement(&g_objects);
    }
    virtual ~CheckoutEnum() { InterlockedDecrement(&g_objects); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumVARIANT)) {
            *out = static_cast<IEnumVARIANT*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0) delete this;
        return refs;
    }
    // Hands out up to count records from the current position. With three records and count 2, the
    // first call returns S_OK with two and the second returns S_FALSE with one. The caller must
    // clear each filled VARIANT, since each owns the only reference to a new Checkout.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        ULONG n = 0;
        for (; n < count && m_next < m_records.size(); ++n, ++m_next) {
            // The slots are treated as raw memory: a value already in one is overwritten without
            // being released.
            VariantInit(&out[n]);
            out[n].vt = VT_DISPATCH;
            out[n].pdispVal = new Checkout(m_records[m_next]);
        }
        // Null is accepted here, in which case a short batch shows only as S_FALSE.
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        m_next = std::min(m_records.size(), m_next + count);
        return m_next < m_records.size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        m_next = 0;
        return S_OK;
    }
    // The copy starts at the current position and then moves independently of this one.
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (!out) return E_POINTER;
        *out = new CheckoutEnum(m_records, m_next);
        return S_OK;
    }

  private:
    LONG m_refs = 1;
    std::vector<sourcesafe::CheckoutRecord> m_records;
    // Index of the next record to hand out; equal to the size once the list is used up.
    size_t m_next;
};

// One list taken when the object is made, so get_Count and every enumerator from _NewEnum agree
// even if the store changes in between.
class Checkouts final : public Object<IVSSCheckouts, IID_IVSSCheckouts> {
  public:
    explicit Checkouts(std::vector<sourcesafe::CheckoutRecord> records) : m_records(std::move(records)) {}
    HRESULT STDMETHODCALLTYPE get_Count(long* count) override {
        if (!count) return E_POINTER;
        *count = long(m_records.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE _NewEnum(IUnknown** out) override {
        if (!out) return E_POINTER;
        *out = new CheckoutEnum(m_records);
        return S_OK;
    }

  private:
    std::vector<sourcesafe::CheckoutRecord> m_records;
};

// Joins a store path to the store it came from. The shared pointer keeps that store alive after
// the Database is released or opens another one. Nothing about check-outs is cached: each call
// goes back to the store.
class Item final : public Object<IVSSItem, IID_IVSSItem> {
  public:
    Item(StorePtr store, sourcesafe::StoreItem item) : m_store(std::move(store)), m_item(std::move(item)) {}

    HRESULT STDMETHODCALLTYPE get_Spec(BSTR* spec) override { return Wide(m_item.path, spec); }
    // The value is the number of check-outs, so two users give 2. A project gives 0 with S_OK and
    // does not ask the store, which would report NotFound. On failure the status is 0 too, so the
    // result code has to be looked at.
    HRESULT STDMETHODCALLTYPE get_IsCheckedOut(long* status) override {
        if (!status) return E_POINTER;
        int count = 0;
        *status = 0;
        if (m_item.isProject) return S_OK;
        HRESULT hr = ToResult(m_store->CheckoutCount(m_item, count));
        *status = count;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE get_Checkouts(IVSSCheckouts** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        sourcesafe::ItemRecord record;
        // A project has no record, so asking for its check-outs ends here with kVssNotFound.
        if (HRESULT hr = ToResult(m_store->Record(m_item, record)); FAILED(hr)) return hr;
        *out = new Checkouts(std::move(record.checkouts));
        return S_OK;
    }
    // Inside Item the name Checkout means this method and hides the class of that name. An empty
    // local path is refused by the store, unlike in the two methods below.
    HRESULT STDMETHODCALLTYPE Checkout(BSTR, BSTR local, long) override {
        return ToResult(m_store->CheckOut(m_item, Narrow(local)));
    }
    // An empty local path makes the store use the one recorded at check-out.
    HRESULT STDMETHODCALLTYPE Checkin(BSTR, BSTR local, long) override {
        return ToResult(m_store->CheckIn(m_item, Narrow(local)));
    }
    HRESULT STDMETHODCALLTYPE UndoCheckout(BSTR local, long) override {
        return ToResult(m_store->UndoCheckOut(m_item, Narrow(local)));
    }
    // The item pointer is optional: with null the file is still added and just no object is made.
    // It is cleared first, so a caller never sees a stale pointer after a failure.
    HRESULT STDMETHODCALLTYPE Add(BSTR local, BSTR, long, IVSSItem** out) override {
        if (out) *out = nullptr;
        sourcesafe::StoreItem added;
        if (HRESULT hr = ToResult(m_store->Add(m_item, Narrow(local), &added)); FAILED(hr)) return hr;
        if (out) *out = new Item(m_store, added);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE NewSubproject(BSTR name, BSTR, IVSSItem** out) override {
        if (out) *out = nullptr;
        sourcesafe::StoreItem created;
        // The new project goes directly under this item; if this item is a file, the store answers
        // NotAProject.
        if (HRESULT hr = ToResult(m_store->NewSubProject(m_item, Narrow(name), &created)); FAILED(hr)) return hr;
        if (out) *out = new Item(m_store, created);
        return S_OK;
    }

  private:
    StorePtr m_store;
    sourcesafe::StoreItem m_item;
};

// The root object that clients create. It has no store until Open succeeds, and the other methods
// return kVssNoIni until then.
class Database final : public Object<IVSSDatabase, IID_IVSSDatabase> {
  public:
    HRESULT STDMETHODCALLTYPE Open(BSTR ini, BSTR user, BSTR) override {
        // A fresh Store is opened and swapped in only on success. A failed Open keeps the previous
        // store usable, and items already handed out stay with the one they came from.
        auto store = std::make_shared<sourcesafe::Store>();
        if (HRESULT hr = ToResult(store->Open(Narrow(ini), Narrow(user))); FAILED(hr)) return hr;
        m_store = store;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentProject(BSTR* project) override {
        if (!m_store) return kVssNoIni;
        return Wide(m_store->CurrentProject(), project);
    }
    HRESULT STDMETHODCALLTYPE put_CurrentProject(BSTR project) override {
        if (!m_store) return kVssNoIni;
        return ToResult(m_store->SetCurrentProject(Narrow(project)));
    }
    HRESULT STDMETHODCALLTYPE get_VSSItem(BSTR spec, VARIANT_BOOL, IVSSItem** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!m_store) return kVssNoIni;
        sourcesafe::StoreItem item;
        if (HRESULT hr = ToResult(m_store->GetItem(Narrow(spec), item)); FAILED(hr)) return hr;
        *out = new Item(m_store, item);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_UserName(BSTR* user) override {
        if (!m_store) return kVssNoIni;
        return Wide(m_store->UserName(), user);
    }

  private:
    StorePtr m_store;
};

// Exists once as a static object and is never deleted, so it needs no reference count of its own.
class Factory final : public IClassFactory {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        // References are added to the global count instead, which keeps the DLL loaded while a
        // client holds the factory. The returned 2 and 1 are fixed numbers, not real counts.
        InterlockedIncrement(&g_objects);
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        InterlockedDecrement(&g_objects);
        return 1;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // An outer object would need a separate inner IUnknown, which Object does not have.
        if (outer) return CLASS_E_NOAGGREGATION;
        Database* database = new Database;
        HRESULT hr = database->QueryInterface(iid, out);
        // Gives up the creation reference. After a successful QueryInterface the count goes 1, 2,
        // 1 and the caller holds the last one; after a failed one it drops to 0 and the object
        // deletes itself.
        database->Release();
        return hr;
    }
    // Lets a client keep the DLL loaded without holding an object; each lock needs a matching
    // unlock.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            InterlockedIncrement(&g_locks);
        else
            InterlockedDecrement(&g_locks);
        return S_OK;
    }
};

Factory g_factory;

}  // namespace

extern "C" HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_SourceSafeStandIn)) return CLASS_E_CLASSNOTAVAILABLE;
    // QueryInterface adds the reference the caller receives, and it rejects ids other than
    // IUnknown and IClassFactory.
    return g_factory.QueryInterface(iid, out);
}

extern "C" HRESULT STDMETHODCALLTYPE DllCanUnloadNow() {
    return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

// The number of the server's objects alive (tests count leaks with it).
extern "C" LONG STDMETHODCALLTYPE SourceSafeObjectCount() {
    // References held on the class factory are included, so a test must release those before it
    // expects zero.
    return g_objects;
}
