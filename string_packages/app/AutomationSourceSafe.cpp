/*
 * Runs version control operations through a COM automation server and reports progress and errors
 * through Messages. FileOperation is the common path: it maps a local path to a database path,
 * connects, runs the caller's lambda and calls SS_Disconnect. The item helpers run inside that
 * lambda and rely on m_database being set. A successful connection stays open between operations,
 * because SS_Disconnect returns while m_connected is set; it then only clears up after a failed
 * attempt. DropConnection clears the flag first and so really closes.
 */
#include "AutomationSourceSafe.h"

#include "Messages.h"
#include "SourceSafeAutomation.h"

#include "TextCompare.h"

#include <windows.h>

namespace {

// A BSTR freed at scope end.
class Bstr {
  public:
    // A failed conversion has already shown its error box; the text is then null, which Ok()
    // reports.
    Bstr(const std::string& text, Messages& messages) : m_text(StringToBSTR(text, messages)) {}
    ~Bstr() { SysFreeString(m_text); }
    // A copy would free the same string twice.
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return m_text; }
    bool Ok() const { return m_text != nullptr; }

  private:
    BSTR m_text;
};

// An interface pointer released at scope end.
template <class I>
class Ptr {
  public:
    Ptr() = default;
    // Takes over the caller's reference without adding one, which suits GetItem's result.
    explicit Ptr(I* p) : m_p(p) {}
    ~Ptr() {
        if (m_p) m_p->Release();
    }
    Ptr(const Ptr&) = delete;
    Ptr& operator=(const Ptr&) = delete;
    // For calls that return an interface through a pointer argument. Use it only while empty: a
    // pointer already held would be overwritten without being released.
    I** Out() { return &m_p; }
    I* operator->() const { return m_p; }
    I* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

  private:
    I* m_p = nullptr;
};

// A wide string from the server as single-byte text (system code page), at most limit bytes.
std::string FromBstr(BSTR text, size_t limit = std::string::npos) {
    // Takes ownership: the text is freed here, null included, so the caller must not use it again.
    // The limit is applied after conversion and counts bytes, not characters; a limit of 0 gives
    // no text but still frees the string.
    std::string out;
    if (text && SysStringLen(text)) {
        int length = int(SysStringLen(text));
        int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
        out.assign(size, '\0');
        WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
    }
    SysFreeString(text);
    if (out.size() > limit) out.resize(limit);
    return out;
}

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

wchar_t* StringToBSTR(const std::string& text, Messages& messages) {
    // Handled first because MultiByteToWideChar fails for a length of zero, which would be taken
    // for a conversion error below.
    if (text.empty()) return SysAllocString(L"");
    int size = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    // The first call only measured. This allocates room for size characters and a terminator, and
    // the second call must fill exactly that many. The caller frees the result with SysFreeString.
    BSTR out = size > 0 ? SysAllocStringLen(nullptr, size) : nullptr;
    if (!out || MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), out, size) != size) {
        SysFreeString(out);
        messages.ErrorBox("StringToBSTR: Error converting " + Quote(text) + " to BSTR");
        return nullptr;
    }
    return out;
}

void AutomationSourceSafe::Status(const std::string& text) {
    m_messages.LogLine("SourceSafe: " + text + "\n");
}

// Builds the connection in stages: COM, class factory, database object, open, current project. A
// failure leaves the finished stages in the members, so the caller must follow with SS_Disconnect,
// as FileOperation and Available do.
bool AutomationSourceSafe::SS_Connect(bool quiet) {
    if (m_connected) return true;
    const std::string& ini = m_owner.SS_IniPath();
    const std::string& root = m_owner.SS_ProjectRoot();
    // A failed connection is shown once for the same settings.
    if (m_failureShown && base::EqualsNoCase(ini, m_failedIni) && base::EqualsNoCase(root, m_failedRoot)) quiet = true;
    Status("Opening...");
    // Only a failure that was shown is remembered. A quiet one leaves the stored settings alone,
    // so it cannot silence the first visible box.
    auto fail = [&](const std::string& text) {
        if (!quiet) {
            m_messages.ErrorBox(text);
            m_failureShown = true;
            m_failedIni = ini;
            m_failedRoot = root;
        }
        Status("Ready");
        return false;
    };
    Bstr iniText(ini, m_messages), user("", m_messages), password("", m_messages), rootText(root, m_messages);
    // CoInitialize also succeeds when COM is already running on this thread, and each success
    // needs its own CoUninitialize; the flag records that one is owed.
    if (!m_comStarted) m_comStarted = SUCCEEDED(CoInitialize(nullptr));
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(kSourceSafeProgId, &clsid))) return fail("SourceSafe: Failed to get CLSID (GUID)");
    if (!m_factory && FAILED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                              nullptr, IID_IClassFactory, reinterpret_cast<void**>(&m_factory))))
        return fail("SourceSafe: Failed to get ClassFactory interface");
    if (!m_database &&
        FAILED(m_factory->CreateInstance(nullptr, IID_IVSSDatabase, reinterpret_cast<void**>(&m_database))))
        return fail("SourceSafe: Failed to create a database instance");
    // A failed conversion counts as a failed open, and the test order keeps the null string from
    // reaching Open.
    if (!iniText.Ok() || FAILED(m_database->Open(iniText, user, password)))
        return fail("SourceSafe: Failed during open of INI file " + Quote(ini));
    if (!rootText.Ok() || FAILED(m_database->put_CurrentProject(rootText)))
        return fail("SourceSafe: Failed to set current project to " + Quote(root));
    m_connected = true;
    // Forgets the shown failure, so the next one is shown again even for the same settings.
    m_failureShown = false;
    Status("Ready");
    return true;
}

// Does nothing while connected. Otherwise it releases the database, then the factory, and ends COM
// last, since interface pointers must be released while COM is still up. Resetting each member
// makes a repeated call harmless.
void AutomationSourceSafe::SS_Disconnect() {
    if (m_connected) return;
    Status("Closeing...");
    if (m_database) m_database->Release();
    m_database = nullptr;
    if (m_factory) m_factory->Release();
    m_factory = nullptr;
    if (m_comStarted) CoUninitialize();
    m_comStarted = false;
    Status("Ready");
}

// The flag must be cleared before SS_Disconnect, which would otherwise return at once. Forgetting
// the shown failure lets the next attempt report again.
void AutomationSourceSafe::DropConnection() {
    m_connected = false;
    m_failureShown = false;
    SS_Disconnect();
}

// Really tries to connect. On success the connection remains for the next operation; on failure
// the partial one is removed.
bool AutomationSourceSafe::Available(bool configured) {
    if (!configured) return false;
    bool ok = SS_Connect(false);
    SS_Disconnect();
    return ok;
}

// The operation runs only when both mapping and connection succeed. False therefore has several
// meanings: for IsCheckedOut it can be "not checked out", an unmapped path, or no connection.
template <class F>
bool AutomationSourceSafe::FileOperation(const std::string& path, bool quietMapping, F op) {
    std::string ssPath = m_owner.FilenameToProjectName(path, quietMapping);
    if (ssPath.empty()) return false;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    bool ok = SS_Connect(false) && op(ssPath);
    SS_Disconnect();
    SetCursor(old);
    return ok;
}

// The caller owns the returned reference. Null means a failed conversion or lookup; a failed
// lookup shows no box here, so each caller decides whether that is an error.
IVSSItem* AutomationSourceSafe::GetItem(const std::string& ssPath) {
    Bstr spec(ssPath, m_messages);
    IVSSItem* item = nullptr;
    if (!spec.Ok() || FAILED(m_database->get_VSSItem(spec, VARIANT_FALSE, &item))) return nullptr;
    return item;
}

// A missing item is an ordinary answer here, so it shows no error box, unlike in the other
// operations.
bool AutomationSourceSafe::IsUnderControl(const std::string& path) {
    return FileOperation(path, true, [&](const std::string& ssPath) {
        Status("Checking if item is under control");
        Ptr<IVSSItem> item(GetItem(ssPath));
        Status("Ready");
        return bool(item);
    });
}

bool AutomationSourceSafe::_IsCheckedOut(const std::string& ssPath) {
    Status("Is checked out?...");
    Ptr<IVSSItem> item(GetItem(ssPath));
    bool result = false;
    if (!item) {
        m_messages.ErrorBox("SourceSafe: _IsCheckedOut(): Error during get_VSSItem() for file " + Quote(ssPath));
    } else {
        long status = 0;
        if (FAILED(item->get_IsCheckedOut(&status)))
            m_messages.ErrorBox("SourceSafe: Error during _IsCheckedOut() for file " + Quote(ssPath));
        else
            result = status != 0;
    }
    Status("Ready");
    return result;
}

bool AutomationSourceSafe::IsCheckedOut(const std::string& path) {
    return FileOperation(path, false, [&](const std::string& ssPath) { return _IsCheckedOut(ssPath); });
}

bool AutomationSourceSafe::IsCheckedOutByMe(const std::string& path) {
    return FileOperation(path, false, [&](const std::string& ssPath) {
        Status("Is checked out by me?");
        BSTR user = nullptr;
        if (FAILED(m_database->get_UserName(&user))) {
            SysFreeString(user);
            m_messages.ErrorBox("SourceSafe: SS_IsCheckedOutByMe(): Failed in get_UserName()");
            return false;
        }
        // FromBstr frees the user name. The list collected below is dropped; only the match with
        // this name counts.
        std::string name = FromBstr(user);
        std::string users;
        return _ListCheckOuts(ssPath, users, &name) == 1;
    });
}

// Adds one line to users for each checkout read. Without a name the result is their number; with a
// name it is 1 if that user is among them, ignoring case. In both modes -1 stands for an error and
// also for nothing found.
int AutomationSourceSafe::_ListCheckOuts(const std::string& ssPath, std::string& users, const std::string* name) {
    Status("ListCheckOuts...");
    users.clear();
    int result = -1;
    auto fail = [&](const char* step) {
        m_messages.ErrorBox(std::string("SourceSafe: _ListCheckOuts(): Error during ") + step + " for file " +
                            Quote(ssPath));
        Status("Ready");
        return -1;
    };
    Ptr<IVSSItem> item(GetItem(ssPath));
    if (!item) return fail("get_VSSItem()");
    Ptr<IVSSCheckouts> checkouts;
    if (FAILED(item->get_Checkouts(checkouts.Out())) || !checkouts) return fail("get_Checkouts()");
    Ptr<IUnknown> unknown;
    if (FAILED(checkouts->_NewEnum(unknown.Out())) || !unknown) return fail("_NewEnum()");
    Ptr<IEnumVARIANT> enumerator;
    if (FAILED(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(enumerator.Out()))) || !enumerator)
        return fail("QueryInterface(IEnumVARIANT)");
    VARIANT element;
    VariantInit(&element);
    ULONG fetched = 0;
    while (enumerator->Next(1, &element, &fetched) == S_OK && fetched == 1) {
        Ptr<IVSSCheckout> checkout;
        IUnknown* object = element.vt == VT_DISPATCH  ? element.pdispVal
                           : element.vt == VT_UNKNOWN ? element.punkVal
                                                      : nullptr;
        // An element that cannot be read is reported and skipped, so the remaining checkouts are
        // still listed; it adds neither a line nor to the count.
        if (!object || FAILED(object->QueryInterface(IID_IVSSCheckout, reinterpret_cast<void**>(checkout.Out()))) ||
            !checkout) {
            m_messages.ErrorBox("SourceSafe: _ListCheckOuts(): Error during QueryInterface(IVSSCheckout) for file " +
                                Quote(ssPath));
            VariantClear(&element);
            continue;
        }
        // The checkout pointer now holds its own reference, so the element can be cleared before
        // the next fetch overwrites it. The object pointer was only borrowed from the element and
        // must not be used after this.
        VariantClear(&element);
        BSTR user = nullptr;
        // An unreadable user name becomes a blank line, which still counts when no name is given.
        std::string text = SUCCEEDED(checkout->get_Username(&user)) ? FromBstr(user, 200) : FromBstr(user, 0);
        users += text + "\n";
        if (name) {
            if (base::EqualsNoCase(text, *name)) result = 1;
        } else {
            // The first checkout replaces the -1, so three checkouts give 1, 2, 3.
            result = result < 0 ? 1 : result + 1;
        }
    }
    Status("Ready");
    return result;
}

// A file that nobody has checked out gives false with a count of 0, because the helper's -1 does
// not tell this from an error.
bool AutomationSourceSafe::ListCheckOuts(const std::string& path, std::string& users, int& count) {
    count = 0;
    return FileOperation(path, false, [&](const std::string& ssPath) {
        int result = _ListCheckOuts(ssPath, users, nullptr);
        if (result > 0) count = result;
        return result != -1;
    });
}

// The three operations differ only in their texts and the final call; an undo is not given the
// local path.
bool AutomationSourceSafe::ItemOperation(const std::string& ssPath, const std::string& localPath, Op op) {
    const char* status = op == Op::CheckOut ? "Check Out..." : op == Op::CheckIn ? "Check In..." : "Undo Check out...";
    const char* name = op == Op::CheckOut ? "_CheckOut" : op == Op::CheckIn ? "_CheckIn" : "_UndoCheckOut";
    Status(status);
    bool ok = false;
    Ptr<IVSSItem> item(GetItem(ssPath));
    if (!item) {
        m_messages.ErrorBox(std::string("SourceSafe: ") + name + "(): Error during get_VSSItem() for file " +
                            Quote(ssPath));
    } else {
        Bstr comment("", m_messages), local(op == Op::Undo ? std::string() : localPath, m_messages);
        HRESULT hr = op == Op::CheckOut  ? item->Checkout(comment, local, 0)
                     : op == Op::CheckIn ? item->Checkin(comment, local, 0)
                                         : item->UndoCheckout(local, 0);
        ok = SUCCEEDED(hr);
        if (!ok) m_messages.ErrorBox(std::string("SourceSafe: Error during ") + name + "() for file " + Quote(ssPath));
    }
    Status("Ready");
    return ok;
}

bool AutomationSourceSafe::CheckOutFile(const std::string& path) {
    return FileOperation(path, false, [&](const std::string& s) { return ItemOperation(s, path, Op::CheckOut); });
}
bool AutomationSourceSafe::CheckInFile(const std::string& path) {
    return FileOperation(path, false, [&](const std::string& s) { return ItemOperation(s, path, Op::CheckIn); });
}
bool AutomationSourceSafe::UndoCheckOutFile(const std::string& path) {
    return FileOperation(path, false, [&](const std::string& s) { return ItemOperation(s, path, Op::Undo); });
}

// Adds a local file under its parent project, creating that project first if needed. For
// $/a/b/c.txt the parent is $/a/b, and the loop checks $/a, then $/a/b.
bool AutomationSourceSafe::SS_Add(const std::string& ssPath, const std::string& localPath) {
    Status("Add...");
    std::string parent = ssPath.substr(0, ssPath.rfind('/'));
    // Create missing sub-projects from the top down.
    std::string built = "$";
    size_t pos = parent.find('/');
    while (pos != std::string::npos) {
        size_t end = parent.find('/', pos + 1);
        std::string component = parent.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        pos = end;
        // A doubled slash gives an empty component, which is skipped without changing the built
        // path.
        if (component.empty()) continue;
        std::string enclosing = built;
        built += "/" + component;
        // The temporary releases the item as soon as the test is done; only its existence matters.
        if (Ptr<IVSSItem>(GetItem(built))) continue;
        Ptr<IVSSItem> project(GetItem(enclosing));
        Ptr<IVSSItem> created;
        Bstr name(component, m_messages), comment("", m_messages);
        if (!project || FAILED(project->NewSubproject(name, comment, created.Out()))) {
            m_messages.ErrorBox("SS_Add(): Error creating subproject " + Quote(component) + " in " + Quote(enclosing) +
                                "!");
            break;
        }
    }
    bool ok = false;
    // Looked up afresh even after a failed creation, so this lookup and the Add decide the result,
    // not the loop.
    Ptr<IVSSItem> project(GetItem(parent));
    if (!project) {
        m_messages.ErrorBox("SourceSafe: SS_Add(): Error during get_VSSItem() for file " + Quote(ssPath));
    } else {
        Bstr local(localPath, m_messages), comment("", m_messages);
        Ptr<IVSSItem> added;
        ok = SUCCEEDED(project->Add(local, comment, 0, added.Out()));
        if (!ok) m_messages.ErrorBox("SourceSafe: Error during _Add() for file " + Quote(ssPath));
    }
    Status("Ready");
    return ok;
}

bool AutomationSourceSafe::AddToDatabase(const std::string& path) {
    return FileOperation(path, false, [&](const std::string& s) { return SS_Add(s, path); });
}
