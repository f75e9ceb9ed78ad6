// sstool: creates and inspects a SourceSafe store of the stand-in: create a
// store, seed files into projects, check out, in or undo as any user, and
// list the versions and check-outs of a project tree.
#include "Store.h"
#include "WholeFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace sourcesafe;

namespace {

// Goes to stdout with exit code 0 when help is asked for, and through Usage to stderr with exit
// code 2 when the command line is wrong.
const char kUsage[] =
    "usage: sstool [--user NAME] COMMAND INI ...\n"
    "  create INI DATA_PATH [--multiple]   write INI naming the store folder DATA_PATH and create it\n"
    "  seed INI PROJECT FILE...            add files to PROJECT ($/...), creating missing sub-projects\n"
    "  checkout INI ITEM LOCAL             check ITEM out to the local file LOCAL\n"
    "  checkin INI ITEM [LOCAL]            check ITEM in from LOCAL (default: the check-out's)\n"
    "  undo INI ITEM [LOCAL]               undo the check-out of ITEM\n"
    "  list INI [PROJECT]                  list projects, files, versions and check-outs\n"
    "  --user NAME                         act as NAME (default: SSUSER, else the login name)\n"
    "  -h, --help                          print this help\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Exit code 1 stands for a store or file that failed, so a caller can tell it from the 2 that
// Usage returns.
int Fail(const std::string& what, Status status) {
    std::fprintf(stderr, "sstool: %s: %s\n", what.c_str(), StatusText(status));
    return 1;
}

// A file given as input must be a regular file.
bool CheckInputFile(const std::string& path) {
    // The content is read only to learn whether the file can be read and is then dropped. The
    // message is printed here, so callers return 1 themselves and don't call Fail.
    std::string text;
    base::ReadResult read = base::ReadWholeFile(path, text);
    if (read) return true;
    std::fprintf(stderr, "sstool: %s\n", read.error.empty() ? ("cannot read " + path).c_str() : read.error.c_str());
    return false;
}

// Walks the path from the root, one name at a time, and creates what is missing. For "$/a/b" pos
// starts at 1, the first slash; end becomes 3 and the name is "a", then end becomes 5 and the name
// is "b". A plain "$" never enters the loop and yields the root. Projects created before a later
// step fails stay in the store, and the output parameter is set only on success.
Status MakeProject(Store& store, const std::string& path, StoreItem& project) {
    StoreItem item;
    if (store.GetItem("$", item) != Status::Ok) return Status::NoIni;
    size_t pos = 1;
    while (pos < path.size()) {
        size_t end = path.find('/', pos + 1);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(pos + 1, end - pos - 1);
        pos = end;
        // A doubled or trailing slash gives an empty name, which is skipped, so "$/a//b/" leads to
        // the same project as "$/a/b".
        if (name.empty()) continue;
        StoreItem next;
        Status status = store.GetItem(item.path + "/" + name, next);
        // Only NotFound leads to creation. Any other status ends the walk, so a store error is
        // never answered by making a new project.
        if (status == Status::NotFound) status = store.NewSubProject(item, name, &next);
        if (status != Status::Ok) return status;
        // The name may exist as a file, which can't hold the rest of the path or any seeded files.
        if (!next.isProject) return Status::NotAProject;
        item = next;
    }
    project = item;
    return Status::Ok;
}

void List(const Store& store, const StoreItem& project) {
    std::printf("%s\n", project.path.c_str());
    std::vector<StoreItem> children;
    store.Children(project, children);
    for (const StoreItem& child : children) {
        // Files are printed in this first pass and sub-projects in the second, so a project's
        // files stand directly under its own path line and not after a nested project's.
        if (child.isProject) continue;
        ItemRecord record;
        Status status = store.Record(child, record);
        // A file whose record can't be read shows its status in its place; the listing goes on and
        // the exit code isn't affected.
        if (status != Status::Ok) {
            std::printf("  %s: %s\n", child.path.c_str(), StatusText(status));
            continue;
        }
        std::printf("  %s  versions %d\n", child.path.c_str(), record.versions);
        for (const CheckoutRecord& c : record.checkouts)
            std::printf("    checked out by %s to %s\n", c.user.c_str(), c.localPath.c_str());
    }
    for (const StoreItem& child : children)
        if (child.isProject) List(store, child);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string user;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // The next argument is taken as the name whatever it looks like. A --user with nothing
        // after it falls through to the option test below and gets the usage.
        if (arg == "--user" && i + 1 < argc) {
            user = argv[++i];
        } else if (arg == "--multiple") {
            // Kept among the plain arguments so that create can check where it stands; the other
            // commands refuse it further down.
            args.push_back(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage();
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() < 2) return Usage();
    const std::string& command = args[0];
    const std::string& ini = args[1];

    if (command == "create") {
        // With four arguments the last has to be --multiple, so "create --multiple INI DATA_PATH"
        // gets the usage. This command is handled before the INI is checked and opened, because it
        // is the one that writes it.
        if (args.size() < 3 || args.size() > 4 || (args.size() == 4 && args[3] != "--multiple")) return Usage();
        std::string error;
        Status status = Store::Create(ini, args[2], args.size() == 4, &error);
        if (status != Status::Ok) {
            std::fprintf(stderr, "sstool: %s\n", error.empty() ? StatusText(status) : error.c_str());
            return 1;
        }
        return 0;
    }
    for (const std::string& arg : args)
        if (arg == "--multiple") return Usage();
    if (!CheckInputFile(ini)) return 1;
    Store store;
    if (Status status = store.Open(ini, user); status != Status::Ok) return Fail(ini, status);

    if (command == "seed") {
        if (args.size() < 4) return Usage();
        StoreItem project;
        if (Status status = MakeProject(store, args[2], project); status != Status::Ok) return Fail(args[2], status);
        // Files are added in order and the first failure stops the run. The project and the files
        // added before it remain.
        for (size_t i = 3; i < args.size(); ++i) {
            if (!CheckInputFile(args[i])) return 1;
            if (Status status = store.Add(project, args[i]); status != Status::Ok) return Fail(args[i], status);
        }
        return 0;
    }
    if (command == "checkout" || command == "checkin" || command == "undo") {
        bool needsLocal = command == "checkout";
        // checkout takes exactly four arguments, while checkin and undo take three or four;
        // without the fourth, local is empty.
        if (args.size() < (needsLocal ? 4u : 3u) || args.size() > 4) return Usage();
        std::string local = args.size() == 4 ? args[3] : "";
        StoreItem item;
        Status status = store.GetItem(args[2], item);
        // These commands work on files, so a project's path is reported as if no such item
        // existed.
        if (status == Status::Ok && item.isProject) status = Status::NotFound;
        if (status == Status::Ok && command == "checkin" && !local.empty() && !CheckInputFile(local)) return 1;
        if (status == Status::Ok) {
            if (command == "checkout")
                status = store.CheckOut(item, local);
            else if (command == "checkin")
                status = store.CheckIn(item, local);
            else
                status = store.UndoCheckOut(item, local);
        }
        return status == Status::Ok ? 0 : Fail(args[2], status);
    }
    if (command == "list") {
        if (args.size() > 3) return Usage();
        StoreItem project;
        Status status = store.GetItem(args.size() == 3 ? args[2] : "$", project);
        if (status == Status::Ok && !project.isProject) status = Status::NotAProject;
        if (status != Status::Ok) return Fail(args.size() == 3 ? args[2] : "$", status);
        List(store, project);
        return 0;
    }
    // Reached by an unknown command, but only after the INI has been opened; a bad INI is
    // therefore reported first.
    return Usage();
}
