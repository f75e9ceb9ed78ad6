/*
 * Loads plug-in DLLs, keeps one flat list of the class descriptors they hand out, and finds or
 * describes classes from it. Loading resolves four exports by name, records the library, then
 * appends its classes with the library's index. A class's position in the list is the number that
 * Listing prints and Find accepts. Exporter and importer texts come from an object created for one
 * visit and deleted after it. The descriptors belong to the loaded modules, so nothing may use
 * them once the destructor has freed those.
 */
#include "PluginSet.h"

#include <memory>

#include "PathName.h"
#include "StringFormat.h"
#include "TextCompare.h"

namespace {

std::string Lower(const std::string& s) {
    return base::ToLower(s);
}

std::string Hex(uint32_t v) {
    return base::Format("0x%08X", (unsigned)v);
}

// Building a std::string from a null pointer is undefined, so plug-in texts pass through here
// first.
std::string Str(const char* s) {
    return s ? s : "(null)";
}

template <typename T>
T Proc(HMODULE m, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}

// Visits the exporter or importer object of a class.
template <typename F>
void WithObject(const PluginClass& c, F f) {
    // Create returns an untyped pointer, and the super class ID alone tells which type to cast it
    // to. Classes of other kinds are left out before an object is made, so f sees exactly one
    // non-null pointer or isn't called.
    SClass_ID sc = c.desc->SuperClassID();
    if (sc != SCENE_EXPORT_CLASS_ID && sc != SCENE_IMPORT_CLASS_ID) return;
    void* obj = c.desc->Create(FALSE);
    if (!obj) return;
    if (sc == SCENE_EXPORT_CLASS_ID) {
        // The object is deleted as soon as f returns, so f must copy what it wants to keep.
        std::unique_ptr<SceneExport> e(static_cast<SceneExport*>(obj));
        f(e.get(), nullptr);
    } else {
        std::unique_ptr<SceneImport> i(static_cast<SceneImport*>(obj));
        f(nullptr, i.get());
    }
}

}  // namespace

PluginSet::~PluginSet() {
    // The class entries point into the modules, so they go before the modules are unloaded.
    m_classes.clear();
    for (auto& l : m_libs)
        if (l.module) FreeLibrary(l.module);
}

bool PluginSet::Load(const std::string& path, bool allClasses, std::string& error) {
    HMODULE m = LoadLibraryA(path.c_str());
    if (!m) {
        error = path + ": cannot be loaded (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    auto desc = Proc<LibDescriptionFn>(m, "LibDescription");
    auto count = Proc<LibNumberClassesFn>(m, "LibNumberClasses");
    auto cls = Proc<LibClassDescFn>(m, "LibClassDesc");
    auto ver = Proc<LibVersionFn>(m, "LibVersion");
    // All four exports are required. The module is released before the lists are touched, so a
    // failed load leaves the set unchanged.
    if (!desc || !count || !cls || !ver) {
        FreeLibrary(m);
        error = path + ": not a plug-in (LibDescription, LibNumberClasses, LibClassDesc or LibVersion missing)";
        return false;
    }
    PluginLibrary lib;
    lib.path = path;
    lib.module = m;
    lib.announced = count();
    lib.description = Str(desc());
    lib.version = ver();
    // Taken before the push, so it is the index the new library is about to get.
    int li = (int)m_libs.size();
    m_libs.push_back(lib);
    // A negative count loads no announced classes, while the library entry keeps the raw value for
    // the listing.
    int n = lib.announced < 0 ? 0 : lib.announced;
    for (int i = 0; i < n; ++i)
        if (ClassDesc* d = cls(i)) m_classes.push_back({li, i, true, d});
    // Probes up to 64 indices past the count and stops at the first null: with a count of 3 it
    // asks for 3 to 66 at most.
    if (allClasses)
        for (int i = n; i < n + 64; ++i) {
            ClassDesc* d = cls(i);
            if (!d) break;
            m_classes.push_back({li, i, false, d});
        }
    return true;
}

void PluginSet::LoadFolder(const std::string& dir, bool allClasses, std::vector<std::string>& errors) {
    // The pattern order also sets the class numbers: exporters named *.dle come before *.dli and
    // *.dlu.
    for (const char* pattern : {"*.dle", "*.dli", "*.dlu"}) {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "\\" + pattern).c_str(), &fd);
        // A missing folder or a pattern without matches ends here and isn't reported as an error.
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            std::string err;
            if (!Load(dir + "\\" + fd.cFileName, allClasses, err)) errors.push_back(err);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
}

const PluginClass* PluginSet::Find(SClass_ID super, const std::string& text, const std::string& fileName) const {
    std::string want = Lower(text);
    std::string ext = Lower(base::Extension(fileName));
    if (!ext.empty()) ext.erase(0, 1);
    // A text of digits only is always a list number, so it never matches a name or an extension.
    // The class at that number must still have the requested super class.
    if (!want.empty() && want.find_first_not_of("0123456789") == std::string::npos) {
        // Six digits at most keep std::stoul from throwing on a number that is out of range.
        if (want.size() > 6) return nullptr;
        size_t n = std::stoul(want);
        if (n < m_classes.size() && m_classes[n].desc->SuperClassID() == super) return &m_classes[n];
        return nullptr;
    }
    const PluginClass* found = nullptr;
    for (const auto& c : m_classes) {
        // After the first match the rest are skipped, so load order decides between classes that
        // share a name or extension.
        if (c.desc->SuperClassID() != super || found) continue;
        bool match = false;
        if (!want.empty() && (Lower(Str(c.desc->ClassName())) == want || Lower(Str(c.desc->InternalName())) == want))
            match = true;
        WithObject(c, [&](SceneExport* e, SceneImport* i) {
            int n = e ? e->ExtCount() : i->ExtCount();
            std::string shortDesc = Lower(Str(e ? e->ShortDesc() : i->ShortDesc()));
            if (!want.empty() && shortDesc == want) match = true;
            for (int k = 0; k < n; ++k) {
                std::string x = Lower(Str(e ? e->Ext(k) : i->Ext(k)));
                // Without this, an empty text and a file name without extension would match a
                // class that reports an empty extension.
                if (x.empty()) continue;
                if ((!want.empty() && x == want) || (want.empty() && x == ext)) match = true;
            }
        });
        if (match) found = &c;
    }
    return found;
}

std::string ClassSummary(const PluginClass& c) {
    std::string s;
    WithObject(c, [&](SceneExport* e, SceneImport* i) {
        int n = e ? e->ExtCount() : i->ExtCount();
        s += " ext";
        for (int k = 0; k < n; ++k) s += " " + Str(e ? e->Ext(k) : i->Ext(k));
        s += " | " + Str(e ? e->LongDesc() : i->LongDesc()) + " | " + Str(e ? e->ShortDesc() : i->ShortDesc());
        s += " | version " + std::to_string(e ? e->Version() : i->Version());
        if (e) s += " | options " + std::to_string(e->SupportsOptions(0, SCENE_EXPORT_SELECTED));
    });
    return s;
}

std::string PluginSet::Listing() const {
    std::string out;
    for (size_t li = 0; li < m_libs.size(); ++li) {
        const auto& l = m_libs[li];
        // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
        // is kept.
        std::string file = l.path.substr(l.path.find_last_of("\\/") + 1);
        out += "library " + file + " | " + l.description + " | version " + Hex((uint32_t)l.version) + " | classes " +
               std::to_string(l.announced) + "\n";
        // Runs over the full list and filters by library, so that ci stays the number Find
        // understands.
        for (size_t ci = 0; ci < m_classes.size(); ++ci) {
            const auto& c = m_classes[ci];
            if (c.library != (int)li) continue;
            const char* kind = c.desc->SuperClassID() == SCENE_EXPORT_CLASS_ID   ? "export"
                               : c.desc->SuperClassID() == SCENE_IMPORT_CLASS_ID ? "import"
                                                                                 : "other";
            out += "  [" + std::to_string(ci) + "] " + kind + (c.announced ? "" : " (not announced)") + " | " +
                   Str(c.desc->ClassName()) + " | " + Hex(c.desc->ClassID().PartA()) + " " +
                   Hex(c.desc->ClassID().PartB()) + " | super " + Hex(c.desc->SuperClassID()) + " | " +
                   Str(c.desc->Category()) + " |" + ClassSummary(c) + "\n";
        }
    }
    return out;
}
