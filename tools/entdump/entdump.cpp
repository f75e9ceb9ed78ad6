// entdump [--force] FILE.ent [OUT.ent]
// Prints the messages of reading FILE.ent and what was read (entities, the
// nine event slots, the hook tree); with OUT.ent, writes the model there,
// unless the file was read only in part and --force is not given.
#include "EntityFile.h"
#include "IndentWriter.h"
#include "MessageSink.h"
#include "PathName.h"
#include "WholeFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Messages go to stdout like the report itself. The file is read while CEntityFile is constructed,
// so they come out ahead of the "file:" line.
class CPrintMessages : public CMessageSink {
  public:
    void ShowMessage(const std::string& text) override { std::printf("message: %s\n", text.c_str()); }
};

// Keeps a missing text apart from an empty one: null prints (none), an empty string prints a pair
// of quotes.
std::string Q(const char* text) {
    return text ? "\"" + std::string(text) + "\"" : "(none)";
}

std::string Box(float x, float y, float z) {
    return FormatFloat(x) + " " + FormatFloat(y) + " " + FormatFloat(z);
}

// An id the table does not know is still shown, 7 as "(id 7)", so an odd value in the file stays
// visible.
std::string EnumName(const KeywordEntry* table, int id) {
    const char* name = KeywordNameById(table, id);
    return name ? name : "(id " + FormatInt(id) + ")";
}

// Prints one hook with its fields and then calls itself for each sub-hook one level deeper. The
// hooks beside it are left to the caller, which walks the GetNext chain. Depth 2 means four blanks
// before the hook and six before its fields.
void PrintHook(CQuaverEdHook* h, int depth) {
    std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    const char* display = h->GetDisplayName();
    std::printf("%shook %s\n", pad.c_str(), Q(display).c_str());
    for (int f = 0; f < h->GetParamCount(); ++f) {
        const SHookFieldDesc* d = h->GetParamDesc(f);
        std::string value;
        // The field's type decides which getter is used. An Enum is read through the int getter
        // and named from the field's own table; a Vec3 takes three float reads by component.
        switch (d->type) {
        case EHookField::Text: value = Q(h->GetTextParam(f)); break;
        case EHookField::Float: value = FormatFloat(h->GetFloatParam(f)); break;
        case EHookField::Int: value = FormatInt(h->GetIntParam(f)); break;
        case EHookField::Bool: value = h->GetBoolParam(f) ? "true" : "false"; break;
        case EHookField::Enum: value = EnumName(d->table, h->GetIntParam(f)); break;
        case EHookField::Vec3:
            value = Box(h->GetFloatParam(f, 0), h->GetFloatParam(f, 1), h->GetFloatParam(f, 2));
            break;
        }
        std::printf("%s  %s: %s\n", pad.c_str(), d->key, value.c_str());
    }
    std::printf("%s  execution condition: %s\n", pad.c_str(),
                EnumName(g_ExecConditionTable, h->GetCondition()).c_str());
    // Unlike the other texts, a missing comment gets no line at all.
    if (h->GetComment()) std::printf("%s  comment: %s\n", pad.c_str(), Q(h->GetComment()).c_str());
    for (CQuaverEdHook* s = h->GetFirstSubHook(); s; s = s->GetNext()) PrintHook(s, depth + 1);
}

void PrintEntity(const CEntity* e, int index) {
    // Shared by the four extent getters; each one fills all three before Box reads them.
    float x, y, z;
    std::printf("entity %d\n", index);
    std::printf("  classname: %s\n", Q(e->GetClassname()).c_str());
    std::printf("  health: %d\n", e->GetHealth());
    e->GetBBoxMinExtent(x, y, z);
    std::printf("  bbox minimum extent: %s\n", Box(x, y, z).c_str());
    e->GetBBoxMaxExtent(x, y, z);
    std::printf("  bbox maximum extent: %s\n", Box(x, y, z).c_str());
    std::printf("  physics type: %s\n", EnumName(g_PhysicsTypeTable, e->GetPhysicsType()).c_str());
    std::printf("  designer comment: %s\n", Q(e->GetDesignerComment()).c_str());
    std::printf("  skinfile: %s\n", Q(e->GetSkinFile()).c_str());
    std::printf("  skin: %d\n", e->GetSkinVariations());
    e->GetBBoxMinShotAt(x, y, z);
    std::printf("  bbox minimum when shot at: %s\n", Box(x, y, z).c_str());
    e->GetBBoxMaxShotAt(x, y, z);
    std::printf("  bbox maximum when shot at: %s\n", Box(x, y, z).c_str());
    std::printf("  defy gravity: %s\n", e->GetDefyGravity() ? "true" : "false");
    std::printf("  explosion health: %d\n", e->GetExplosionHealth());
    std::printf("  use explosion health: %s\n", e->GetUseExplosionHealth() ? "true" : "false");
    std::printf("  nothing collides with this: %s\n", e->GetNothingCollides() ? "true" : "false");
    if (const CLoadModel* lm = e->GetLoadModel())
        std::printf("  loadmodel: name %s, modelfile %s\n", Q(lm->GetName()).c_str(), Q(lm->GetModelFile()).c_str());
    else
        std::printf("  loadmodel: (none)\n");
    // Empty slots are printed as well, so each entity shows the same list of slots. Hooks start at
    // depth 2 to stand below their event's line.
    for (int slot = 0; slot < kEventSlotCount; ++slot) {
        CEntityEvent* ev = e->GetEvent(slot);
        if (!ev) {
            std::printf("  event %s: (empty)\n", EventSlotName(slot));
            continue;
        }
        std::printf("  event %s: %s\n", EventSlotName(slot), Q(ev->GetName()).c_str());
        for (CQuaverEdHook* h = ev->GetFirstHook(); h; h = h->GetNext()) PrintHook(h, 2);
    }
}

const char* StatusText(ELoadStatus s) {
    switch (s) {
    case ELoadStatus::Complete: return "complete";
    case ELoadStatus::Incomplete: return "incomplete (read in part)";
    case ELoadStatus::NotOpened: return "not opened";
    default: return "not loaded";
    }
}

const char kUsage[] =
    "usage: entdump [--force] FILE.ent [OUT.ent]\n"
    "  Reads FILE.ent as the entity editor does and prints its messages and\n"
    "  what was read; with OUT.ent, writes what was read there.\n"
    "  --force      write OUT.ent even when FILE.ent was read only in part\n"
    "  -h, --help   show this text\n";

// Returns the code it was given, so main can print the text and leave in one statement: stdout and
// 0 when help was asked for, stderr and 2 for wrong arguments.
int Usage(std::FILE* to, int rc) {
    std::fputs(kUsage, to);
    return rc;
}

}  // namespace

// Exit codes: 0 when done, 1 when the input could not be opened or OUT.ent was not written, 2 for
// wrong arguments. A file read only in part still gives 0 if no OUT.ent is named.
int main(int argc, char** argv) {
    bool force = false;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) return Usage(stdout, 0);
        // Options may stand before, between or after the paths. A lone "-" is taken as a path,
        // since an option needs a second character.
        if (std::strcmp(arg, "--force") == 0)
            force = true;
        else if (arg[0] == '-' && arg[1] != 0)
            return Usage(stderr, 2);
        else
            paths.push_back(arg);
    }
    if (paths.empty() || paths.size() > 2) return Usage(stderr, 2);
    const char* in = paths[0];
    const char* out = paths.size() == 2 ? paths[1] : nullptr;

    // A folder or a special file is no entity file.
    std::string native = base::NativePath(in);
    if (!base::IsRegularFile(native)) {
        std::string bytes;
        // Called only for its status and error text; the bytes are thrown away. A file that is
        // merely missing passes this check and is reported through the load status below.
        base::ReadResult r = base::ReadWholeFile(native, bytes);
        if (r.status == base::ReadStatus::NotAFile) {
            std::fprintf(stderr, "entdump: %s\n", r.error.c_str());
            return 1;
        }
    }

    // Declared before the file, which is handed a pointer to it, so the sink is destroyed last.
    CPrintMessages sink;
    CEntityFile file(nullptr, in, &sink);
    std::printf("file: %s\n", file.GetPath().c_str());
    std::printf("status: %s\n", StatusText(file.GetLoadStatus()));
    if (file.GetLoadStatus() == ELoadStatus::NotOpened) {
        std::printf("message: cannot open %s\n", in);
        // Both returns after the load release the tokenizer first; a new way out added below must
        // do the same.
        ReleaseTokenizer();
        return 1;
    }
    std::printf("version: %s\n", FormatFloat(file.GetVersion()).c_str());
    int index = 0;
    // The number is raised before printing, so entities count from 1 and index ends up as their
    // total.
    for (const CEntity* e = file.GetFirstEntity(); e; e = e->GetNext()) PrintEntity(e, ++index);
    std::printf("entities: %d\n", index);
    int rc = 0;
    if (out) {
        // Writing after a partial read would leave out whatever was not read, and would lose it
        // for good if OUT.ent names the input file. Only --force lets it through.
        if (file.IsIncomplete() && !force) {
            std::fprintf(stderr, "entdump: %s was read only in part; not writing %s (--force writes it anyway)\n", in,
                         out);
            rc = 1;
        } else if (file.SaveAs(nullptr, out)) {
            std::printf("written: %s\n", file.GetPath().c_str());
        } else {
            rc = 1;
        }
    }
    ReleaseTokenizer();
    return rc;
}
