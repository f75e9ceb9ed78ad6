// skldump: loads a poses file and a .skl skeleton with Tamblin's own reader
// and prints what was read: skeleton info, elements, PCJs, the tree the main
// dialog shows (with animation files and transitions) and the warnings.
#include <cstdio>
#include <string>
#include <vector>

#include "PoseEnum.h"
#include "Skeleton.h"
#include "SkeletonFiles.h"
#include "SkeletonReporter.h"
#include "SkeletonTree.h"
#include "StringFormat.h"
#include "WholeFile.h"

namespace {

// Indents by two spaces a level. indent must not be negative, as the cast would turn it into a
// huge count. The text goes through fputs and not as a format, so a '%' in a name prints as it is.
void Line(int indent, const std::string& text) {
    std::fputs(std::string(static_cast<std::size_t>(indent) * 2, ' ').c_str(), stdout);
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
}

std::string Number(float f) {
    return base::Format("%g", static_cast<double>(f));
}

// A transition may have no target, or one that is still a placeholder. Both are sorted out first,
// so ActionDisplayKey is asked only about real actions; a placeholder is shown by its stored key.
std::string TargetText(const Action* target, const PoseTables& poses) {
    if (!target) return "<none>";
    if (target->IsPlaceholder()) return "<unfilled> " + target->key;
    return ActionDisplayKey(*target, poses);
}

// Needs an action whose primitive is set, since it is dereferenced for the parameter line. Lines
// for optional data appear only when there is something to show.
void PrintAction(const Action& a, const PoseTables& poses, int indent) {
    Line(indent, "action " + a.name);
    Line(indent + 1, "key " + ActionDisplayKey(a, poses));
    const ActionPrimitive& p = *a.primitive;
    Line(indent + 1, std::string(p.Param1Name()) + " " + Number(p.Param1()) + " " + p.Param2Name() + " " +
                         Number(p.Param2()) + " posekey " + std::to_string(p.PoseKey()));
    // Stance 0 is a valid value and gets a line; a negative one means there is no new stance to
    // print.
    if (a.newStance >= 0)
        Line(indent + 1, "newstance " + poses.Stance.NameOf(a.newStance) + " (" + std::to_string(a.newStance) + ")");
    if (a.unsynchronised) Line(indent + 1, "unsynchronised");
    for (const AnimationFile& f : a.animationFiles)
        Line(indent + 1, "anim " + f.file + " chance " + std::to_string(f.chance));
    for (const Transition& t : a.transitions) {
        std::string text = "transition -> " + TargetText(t.target, poses) + " sync " + SyncText(t.sync) + " duration " +
                           std::to_string(t.duration) + " random " + std::to_string(t.randomDuration);
        if (t.reverse) text += " reverse";
        if (!t.animationFile.empty()) text += " file " + t.animationFile;
        Line(indent + 1, text);
    }
}

// An item with an action is printed from the action alone, and its own text and children are not
// visited. Other items print their text and then recurse, one level deeper for each generation.
void PrintItem(const SkeletonTreeItem& item, const PoseTables& poses, int indent) {
    if (item.action) {
        PrintAction(*item.action, poses, indent);
        return;
    }
    Line(indent, item.text);
    for (const SkeletonTreeItem& child : item.children) PrintItem(child, poses, indent + 1);
}

// An unnamed bone prints as "-", so the words after it keep their positions in the line.
std::string BoneText(const char* label, const PCJBone& b) {
    return std::string(label) + " " + (b.name.empty() ? "-" : b.name) + " fwd " + AxisText(b.fwd) + " up " +
           AxisText(b.up) + " right " + AxisText(b.right);
}

// Returns exitCode so that main can print and leave in one statement.
int Usage(std::FILE* to, int exitCode) {
    std::fputs(
        "usage: skldump [-m MODELSFOLDER] POSESFILE SKELETON.skl\n"
        "  Reads the poses file and the skeleton with Tamblin's reader and prints the\n"
        "  skeleton, its elements, PCJs and action tree, then the reader's warnings.\n"
        "  -m MODELSFOLDER  folder the skeleton's QMXFile is under (default S:\\base\\)\n",
        to);
    return exitCode;
}

// Works on a copy of each warning and turns its line breaks into spaces, so that one warning takes
// exactly one output line and the list itself stays unchanged.
void PrintWarnings(const SkeletonWarningList& warnings) {
    for (const std::string& w : warnings.warnings) {
        std::string text = w;
        for (char& c : text)
            if (c == '\n') c = ' ';
        Line(0, "warning: " + text);
    }
}

// An input that could not be read: the warnings so far, then why on stderr.
int Fail(const SkeletonWarningList& warnings, const std::string& why) {
    // The warnings go to stdout, which may be buffered. The flush puts them ahead of the reason on
    // stderr when both streams end up in the same place.
    PrintWarnings(warnings);
    std::fflush(stdout);
    std::fprintf(stderr, "skldump: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string modelsFolder = kModelsFolder;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help")
            return Usage(stdout, 0);
        else if (arg == "-m" && i + 1 < argc)
            modelsFolder = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return Usage(stderr, 2);
        else
            files.push_back(arg);
    }
    if (files.size() != 2) return Usage(stderr, 2);

    // One list gathers the warnings of both loads, so Fail can show what came before an error. The
    // poses are loaded first because the skeleton reader is given the tables.
    SkeletonWarningList warnings;
    PoseTables poses;
    // A missing poses file is only warned about, as in the dialog; a folder
    // or a pipe given for it is a mistake on the command line.
    base::ReadResult posesRead = LoadPosesFile(files[0], poses, warnings);
    // Only NotAFile stops the run here; with any other status it goes on with whatever poses
    // holds.
    if (posesRead.status == base::ReadStatus::NotAFile) return Fail(warnings, posesRead.error);
    base::ReadResult skeletonRead;
    std::unique_ptr<Skeleton> skeleton = LoadSkeletonFile(files[1], modelsFolder, poses, warnings, &skeletonRead);
    // A null pointer is the sign of failure, and skeletonRead then supplies the reason.
    if (!skeleton) return Fail(warnings, skeletonRead.error);
    Line(0, "skeleton " + skeleton->path);
    // The two parts are joined as stored, with no separator added here.
    Line(0, "model " + skeleton->modelsFolder + skeleton->qmxFile);
    Line(0, "frames " + skeleton->framesFile);
    Line(0, "maxspeed " + std::to_string(skeleton->maxSpeed));
    // Element lines leave out empty fields, whereas the pcj lines below keep a fixed layout and
    // write "-" for an empty name or parent.
    for (const auto& [name, e] : skeleton->elements) {
        std::string text = "element " + name + " bone " + e->bone;
        if (!e->bone1.empty()) text += " bone1 " + e->bone1;
        if (!e->bone2.empty()) text += " bone2 " + e->bone2;
        if (!e->parent.empty()) text += " parent " + e->parent;
        Line(0, text);
    }
    for (const PCJ& p : skeleton->pcjs) {
        Line(0, "pcj " + (p.name.empty() ? std::string("-") : p.name) + " parent " +
                    (p.parent.empty() ? std::string("-") : p.parent) + " H " + std::to_string(p.h) + " V " +
                    std::to_string(p.v) + " VItem " + std::to_string(p.vItem) + " HCrouch " +
                    std::to_string(p.hCrouch));
        Line(1, BoneText("aim", p.boneAim));
        Line(1, BoneText("extra", p.boneExtra));
        Line(1, BoneText("smooth", p.boneSmooth));
        Line(1, BoneText("relative", p.boneRelative));
    }
    Line(0, "tree");
    for (const SkeletonTreeItem& item : BuildSkeletonTree(*skeleton, poses)) PrintItem(item, poses, 1);
    for (const Action* p : skeleton->registry.UnfilledPlaceholders()) Line(0, "unfilled " + p->key);
    // Warnings come last and do not affect the exit code: 0 means that the skeleton was loaded,
    // not that it had no warnings.
    PrintWarnings(warnings);
    return 0;
}
