// spdump: reads string packages with the editor's own code and prints them;
// saves packages and exports, writes C and DS headers, runs the check and
// the package ID scan over a folder.
#include "BatchTools.h"
#include "ConfigTables.h"
#include "HeaderExport.h"
#include "Merge.h"
#include "Messages.h"
#include "PackageContext.h"
#include "PackageText.h"
#include "SourceSafe.h"
#include "StringPackage.h"
#include "TextCompare.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Drops a CR only when an LF follows, so CR LF text prints with plain newlines while a lone CR is
// kept: "a\r\nb\rc" loses just its first CR.
void PrintText(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        std::fputc(text[i], stdout);
    }
}

// Lets the editor's code run without windows. Messages and questions go to stderr and finished
// logs to stdout, so a log can be redirected without messages mixed into it.
class ConsoleUI : public UserInterface {
  public:
    void ShowMessage(const std::string& text, const std::string& caption, BoxIcon) override {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    }
    // Never waits for input. The question is printed together with its answer, so the reader can
    // see which choice was made.
    bool AskYesNo(const std::string& text, const std::string& caption, BoxIcon) override {
        std::fprintf(stderr, "[%s] %s\n(answered No)\n", caption.c_str(), text.c_str());
        return false;
    }
    void LogFinished(const std::string& text) override { PrintText(text); }
};

const char kUsage[] =
    "usage: spdump [--cfg FILE] [--ignore-config-lines] COMMAND ...\n"
    "  show PACKAGE              print a package or export\n"
    "  save PACKAGE OUT [LANG]   save as a package, or as an export of language slot LANG (1-9)\n"
    "  cheader PACKAGE OUT.h     write the C header\n"
    "  dsheader PACKAGE OUT.ds   write the DS header\n"
    "  check FOLDER              translation check of FOLDER\\*.sp\n"
    "  ids FOLDER                package ID scan of FOLDER\\*.sp\n"
    "  merge FOREIGN_DIR PACKAGE_DIR LANGUAGE\n"
    "                            merge the returned exports FOREIGN_DIR\\*.spe into PACKAGE_DIR\\*.sp and\n"
    "                            re-export; LANGUAGE (slot 0-9 or name, 0: none) is assumed when the\n"
    "                            exports do not tell theirs (questions are answered No)\n"
    "  -h, --help                print this help\n";

// For mistakes on the command line only. Help that was asked for prints the same text to stdout in
// main and exits with 0.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Wraps WriteQuoted, which fills a string, so that the result can be used directly as a printf
// argument. The temporary lives until that call has finished.
std::string Quoted(const std::string& text) {
    std::string out;
    WriteQuoted(out, text);
    return out;
}

// A slot without a configured name is shown by number, for example "language 3".
std::string LanguageLabel(int slot, const ConfigTables& config) {
    const std::string& name = config.LanguageName(slot);
    return name.empty() ? "language " + std::to_string(slot) : name;
}

// Loads a package; only a completely read file is accepted for writing.
std::unique_ptr<StringPackage> Load(const PackageContext& context, const std::string& path, bool needComplete,
                                    LoadResult& result) {
    auto package = std::make_unique<StringPackage>(context);
    result = package->LoadFile(path, ALL_LANGUAGES, true);
    // A complete file is accepted in either case, a partly read one only when needComplete is
    // false. Otherwise the reason is printed and the result is null, so callers just return 1.
    // result is set in both cases.
    if (result == LoadResult::Complete || (!needComplete && result == LoadResult::Partial)) return package;
    if (result == LoadResult::CannotOpen && !package->FileError().empty())
        std::fprintf(stderr, "spdump: %s\n", package->FileError().c_str());
    else
        std::fprintf(stderr, "spdump: %s: %s\n", path.c_str(), LoadResultText(result));
    // With Partial this point is reached only when needComplete is true, as the package was
    // returned above otherwise.
    if (result == LoadResult::Partial) std::fputs("spdump: refusing to write from a partly read file\n", stderr);
    return nullptr;
}

// Accepts a partly read file, and the first line prints the load result so the reader can tell.
int Show(const PackageContext& context, const std::string& path) {
    LoadResult result;
    auto p = Load(context, path, false, result);
    if (!p) return 1;
    std::printf("file %s (%s)\n", path.c_str(), LoadResultText(result));
    std::printf("ID %d\n", p->ID());
    std::printf("REFERENCE %s\n", p->Reference().c_str());
    std::printf("DESCRIPTION %s\n", Quoted(p->Description()).c_str());
    std::printf("strings %d\n", p->UsedCount());
    for (int s = 0; s < kSlotCount; ++s) {
        const StringEntry& e = *p->Entry(s);
        if (!e.IsUsed()) continue;
        // The string's ID is the package ID times 256 plus the slot, printed in hex and decimal:
        // package 2, slot 5 gives 0x0205 (517). The two forms agree as long as the slot is below
        // 256.
        std::printf("[%d] 0x%02x%02x (%d) %s", s, p->ID(), s, p->ID() * 256 + s, e.Reference().c_str());
        // Bit n of the flags belongs to the token kTokenSpFlag1 + n. The flag tokens must
        // therefore stay consecutive and in the order of their bits, with kTokenSpFlagOriginal
        // last.
        for (int t = kTokenSpFlag1; t <= kTokenSpFlagOriginal; ++t)
            if (e.Flags() & (1u << (t - kTokenSpFlag1))) std::printf(" %s", KeywordText(t));
        std::printf("\n");
        if (!e.Notes().empty()) std::printf("    notes: %s\n", Quoted(e.Notes()).c_str());
        for (int lang = 0; lang < kLanguageCount; ++lang)
            if (e.HasText(lang))
                std::printf("    %s: %s\n", LanguageLabel(lang, context.config).c_str(), Quoted(e.Text(lang)).c_str());
    }
    return 0;
}

// Insists on a complete load, because saving a partly read package would leave out whatever was
// not read. ALL_LANGUAGES writes a package, and a single slot writes an export.
int Save(const PackageContext& context, const std::string& in, const std::string& out, int language) {
    LoadResult result;
    auto p = Load(context, in, true, result);
    if (!p) return 1;
    bool ok =
        language == ALL_LANGUAGES ? p->Save(out, ALL_LANGUAGES, false, false) : p->Save(out, language, false, true);
    if (!ok) std::fprintf(stderr, "spdump: could not save %s: %s\n", out.c_str(), p->FileError().c_str());
    return ok ? 0 : 1;
}

// Both exporters report in the same way, false with the reason in why, so one function serves both
// commands.
int Header(const PackageContext& context, const std::string& in, const std::string& out, bool cHeader) {
    LoadResult result;
    auto p = Load(context, in, false, result);
    if (!p) return 1;
    std::string why;
    bool ok = cHeader ? ExportCHeader(*p, out, &why) : ExportDsHeader(*p, out, &why);
    if (!ok) std::fprintf(stderr, "spdump: could not write %s: %s\n", out.c_str(), why.c_str());
    return ok ? 0 : 1;
}

std::string AsFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

// The batch tools read the folder's *.sp files; a name that is no folder
// is reported instead of giving an empty log.
bool IsFolder(const std::string& path) {
    // The error_code overload does not throw on a path that cannot be examined; such a path counts
    // as no folder.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    std::fprintf(stderr, "spdump: %s is not a folder\n", path.c_str());
    return false;
}

// A language slot 0-9, or a language name of the configuration; -1 otherwise.
int LanguageSlot(const std::string& text, const ConfigTables& config) {
    // A single digit is taken as a slot before any name is compared. Longer numbers are looked up
    // as names.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    // Names are compared without regard to case. Slots without a name are skipped, or an empty
    // argument would match the first of them.
    for (int slot = 0; slot < kLanguageCount; ++slot)
        if (!config.LanguageName(slot).empty() && base::EqualsNoCase(config.LanguageName(slot), text)) return slot;
    return -1;
}

int Merge(const PackageContext& context, const std::string& foreign, const std::string& local,
          const std::string& language) {
    // Both folders and the language are checked before the merge starts, so a mistyped argument
    // changes no file.
    if (!IsFolder(foreign) || !IsFolder(local)) return 1;
    int slot = LanguageSlot(language, context.config);
    if (slot < 0) {
        std::fprintf(stderr, "spdump: unknown language %s\n", language.c_str());
        return 1;
    }
    EnglishDiffersDecision decision;
    MergeResults results =
        MergeTranslations(AsFolder(foreign) + "*.spe", AsFolder(local) + "*.sp", slot, context, decision);
    // Success needs both that the merge ran and that it counted no errors.
    return results.ran && results.errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Built in order of dependence: each object is handed to the ones below it. As locals they are
    // destroyed in reverse, so none goes away before those that were given it.
    ConsoleUI ui;
    Messages messages(&ui);
    SourceSafe sourceSafe(messages);
    ConfigTables config(messages, sourceSafe);
    PackageContext context{messages, config, sourceSafe};
    int i = 1;
    // Options are recognised only in front of the command, since the loop ends at the first
    // argument without a leading '-'. A --cfg with no file after it falls through to the usage
    // text.
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--cfg") && i + 1 < argc) {
            // Loaded as soon as it is met, so the configuration is in place before any command
            // runs.
            if (!config.Load(argv[++i])) {
                std::fprintf(stderr, "spdump: cannot read configuration %s: %s\n", argv[i], config.LoadError().c_str());
                return 1;
            }
        } else if (!std::strcmp(argv[i], "--ignore-config-lines")) {
            context.followConfigLines = false;
        } else {
            return Usage();
        }
    }
    if (i >= argc) return Usage();
    std::string command = argv[i++];
    // rest is the number of arguments behind the command. Each command tests it before touching
    // argv[i] and what follows, and a wrong count drops through to the usage text at the end.
    int rest = argc - i;
    if (command == "show" && rest == 1) return Show(context, argv[i]);
    if (command == "save" && (rest == 2 || rest == 3)) {
        int language = ALL_LANGUAGES;
        if (rest == 3) {
            char* end = nullptr;
            long l = std::strtol(argv[i + 2], &end, 10);
            // *end catches trailing characters, as in "3x". An empty argument parses as 0 and
            // fails the range test, which also keeps slot 0 out.
            if (!end || *end || l < 1 || l > 9) return Usage();
            language = static_cast<int>(l);
        }
        return Save(context, argv[i], argv[i + 1], language);
    }
    if (command == "cheader" && rest == 2) return Header(context, argv[i], argv[i + 1], true);
    if (command == "dsheader" && rest == 2) return Header(context, argv[i], argv[i + 1], false);
    if (command == "check" && rest == 1) {
        if (!IsFolder(argv[i])) return 1;
        // The exit code says only that the check was run, not what it found.
        CheckTranslations(AsFolder(argv[i]) + "*.sp", context);
        return 0;
    }
    if (command == "ids" && rest == 1) {
        if (!IsFolder(argv[i])) return 1;
        // The scan is given the folder itself, where the check above takes a file pattern. An ID
        // of 0 or less exits with 1.
        int id = ScanPackageIds(AsFolder(argv[i]), context);
        return id > 0 ? 0 : 1;
    }
    if (command == "merge" && rest == 3) return Merge(context, argv[i], argv[i + 1], argv[i + 2]);
    return Usage();
}
