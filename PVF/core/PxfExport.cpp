/*
 * Samples the transforms of the collected nodes over the animation range and writes one binary
 * file per node: a header, a record of position and angle changes for each step, then the note
 * texts. WritePxfFiles drives this. The name helpers choose the file, PutInt and PutFloat append
 * to a string that is flushed in pieces, and PxfCorrectAngle keeps the angles continuous between
 * samples. Nodes are handled one after another and each file is committed before the next is
 * opened, so a cancel or failure ends the run without undoing earlier files.
 */
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "NodeCollector.h"
#include "SaveFile.h"
#include "StringFormat.h"
#include "PathName.h"
#include "TextCompare.h"
#include "TarponExport.h"
#include "TarponShell.h"

namespace {

// Shifting the unsigned value puts the low byte first whatever the host's byte order: 258 becomes
// 02 01 00 00.
void PutInt(std::string& out, int32_t v) {
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; ++i) out += (char)((u >> (8 * i)) & 0xff);
}

// The bits go out unchanged through PutInt, so 1.0 becomes 00 00 80 3f.
void PutFloat(std::string& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutInt(out, (int32_t)u);
}

// Characters that cannot stand in a file name become '_'.
std::string FileNamePart(const std::string& s) {
    std::string r = s;
    // Without the unsigned cast, bytes above 127 would count as below 32 where char is signed.
    for (char& c : r)
        if ((unsigned char)c < 32 || std::strchr("\\/:*?\"<>|", c)) c = '_';
    return r;
}

// The folder part keeps its letter case; just the file name is lowered.
std::string LowerBaseName(const std::string& path) {
    size_t start = base::FileNameStart(path);
    return path.substr(0, start) + base::ToLower(std::string_view(path).substr(start));
}

// The name with its extension replaced by suffix (appended when it has none).
std::string ReplaceExtension(const std::string& path, const std::string& suffix) {
    size_t dot = ExtensionDot(path);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + suffix;
}

const float kDegrees = 57.29578f;

}  // namespace

// "_<node>" and the extension (built by appending: GCC 12 warns falsely on "x" + s).
static std::string NodeSuffix(const std::string& nodeName, const char* ext) {
    std::string s(1, '_');
    s += FileNamePart(nodeName);
    s += ext;
    return s;
}

// With perNode, "Walk.PXF" and node "Box01" give "walk_Box01.pxf"; the node name keeps its case.
// Without it the result is "walk.pxf", and a name that has no extension gets none.
std::string PxfNodeFileName(const std::string& chosen, const std::string& nodeName, bool perNode) {
    std::string name = LowerBaseName(chosen);
    if (perNode) name = ReplaceExtension(name, NodeSuffix(nodeName, ".pxf"));
    return name;
}

// The test looks at the end of the name alone, so "latest.pxf" asks for a text file too.
bool PxfWantsCompanion(const std::string& chosen) {
    return base::EndsWithNoCase(chosen, "test.pxf");
}

// The node name goes in even when there is a single node, and the chosen case stays: "MyTest.pxf"
// with "Box01" gives "MyTest_Box01.txt".
std::string PxfCompanionName(const std::string& chosen, const std::string& nodeName) {
    return ReplaceExtension(chosen, NodeSuffix(nodeName, ".txt"));
}

// Both divisions truncate: 160 ticks give 5000 / 160 = 31, then 1000 / 31 = 32. Above 5000 ticks
// the first quotient is 0, so the last line computes directly: 10000 gives 2000.
int PxfFrameTime(int tpf) {
    if (tpf <= 0) tpf = 1;
    int perFrame = 5000 / tpf;
    if (perFrame > 0) return 1000 / perFrame;
    return (int)(1000LL * tpf / 5000);
}

// From 179 to -179 the step is -358, so 360 is added and 181 comes back, a step of 2. The guard
// ends the loop for values so large that adding 360 no longer changes them.
float PxfCorrectAngle(float current, float previous) {
    // A step of more than 300 degrees is the wrap from +180 to -180 (or
    // back): move by whole turns until the step is small again.
    for (int guard = 0; guard < 1000000 && std::fabs(std::trunc(current - previous)) > 300.0f; ++guard)
        current += current < previous ? 360.0f : -360.0f;
    return current;
}

int WritePxfFiles(const char* chosenName, ExpInterface* ei, Interface* ip, const ExportContext& ctx) {
    Interval range = ip->GetAnimRange();
    const TimeValue start = range.Start(), end = range.End();
    int tpf = ip->GetTicksPerFrame();
    if (tpf <= 0) tpf = 1;
    NodeCollector nodes(ei->theScene, start, ip, ctx.exportSelected);
    if (nodes.Count() == 0) {
        ShowExportMessage(ctx.shell, IDS_NO_DATA, IDS_CAPTION, kMbOk);
        return kWriteStopped;
    }
    const std::string chosen = chosenName;
    const bool perNode = nodes.Count() > 1;
    const bool companion = PxfWantsCompanion(chosen);
    const int frameCount = (int)(((long long)end - start) / tpf);
    std::set<std::string> used;  // compared without letter case, as Windows file names are

    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes.Item(i).node;
        const std::string nodeName = node->GetName();
        std::string fileName = PxfNodeFileName(chosen, nodeName, perNode);
        // A name already taken is skipped with a warning, since a second node would otherwise
        // replace the first one's file.
        if (!used.insert(base::ToLower(fileName)).second) {
            std::string warning = "Two nodes give the file name ";
            warning += fileName;
            warning += "; node ";
            warning += nodeName;
            warning += " is not exported.";
            ShowExportText(ctx.shell, warning, IDS_CAPTION, kMbOk | kMbIconWarning);
            continue;
        }
        base::SaveFile f;
        if (!f.Open(fileName)) {
            ShowFileMessage(ctx.shell, IDS_CANT_CREATE, fileName, f.Error());
            return kWriteNotCreated;
        }
        base::SaveFile text;
        // The text file is optional: if it cannot be opened, the binary export goes on without it.
        bool haveText = companion && text.Open(PxfCompanionName(chosen, nodeName));
        auto line = [&](const std::string& s) {
            if (ctx.shell.DebugOutputOn()) ctx.shell.DebugOutput(s);
            if (haveText) text.WriteText(s);
        };
        line(base::Format("%s - %s\n\n", chosen.c_str(), nodeName.c_str()));

        NoteTrack* notes = node->HasNoteTracks() ? node->GetNoteTrack(0) : nullptr;
        const int noteCount = notes ? notes->NumKeys() : 0;

        std::string out;
        out += "PXFF";
        PutInt(out, 2);
        PutInt(out, frameCount);
        PutInt(out, PxfFrameTime(tpf));
        PutInt(out, noteCount);

        int nextNote = 0;
        Point3 prevPos;
        float prev[3] = {0, 0, 0};
        int k = 0;
        bool cancelled = false, failed = false;
        // A 64-bit t cannot overflow when the range ends near the largest TimeValue. Range 0 to
        // 1600 at 160 ticks gives 11 samples and 10 records, which matches frameCount, because the
        // first sample is just the base for the changes.
        for (long long t = start; t <= end; t += tpf, ++k) {
            Matrix3 tm = node->GetNodeTM((TimeValue)t);
            int first = -1, count = 0;
            // Takes the keys passed since the previous sample; nextNote moves forward only, so
            // keys must be in time order. With keys at 170 and 300, the sample at 160 gets first
            // -1 and count 0, and the one at 320 gets both keys.
            while (nextNote < noteCount && notes->GetKeyTime(nextNote) <= t) {
                if (first == -1) first = nextNote;
                ++count;
                ++nextNote;
            }
            Point3 pos = tm.GetTrans();
            float ang[3];
            MatrixToEuler(tm, ang, EULERTYPE_XYZ);
            float cur[3] = {ang[1] * kDegrees, ang[2] * kDegrees, ang[0] * kDegrees};
            auto outOfRange = [&](std::initializer_list<float> values) {
                for (float v : values)
                    if (!std::isfinite(v)) return true;
                return false;
            };
            // Must come before PxfCorrectAngle, which would run to its guard limit on an infinite
            // angle.
            if (outOfRange({pos.x, pos.y, pos.z, cur[0], cur[1], cur[2]})) {
                failed = true;
                break;
            }
            if (k == 0) {
                prevPos = pos;
                for (int a = 0; a < 3; ++a) prev[a] = cur[a];
                continue;
            }
            for (int a = 0; a < 3; ++a) cur[a] = PxfCorrectAngle(cur[a], prev[a]);
            const float change[6] = {pos.x - prevPos.x, pos.y - prevPos.y, pos.z - prevPos.z,
                                     cur[0] - prev[0],  cur[1] - prev[1],  cur[2] - prev[2]};
            // Two finite values can still differ by more than a float holds, so the changes are
            // checked as well.
            if (outOfRange({change[0], change[1], change[2], change[3], change[4], change[5]})) {
                failed = true;
                break;
            }
            for (float c : change) PutFloat(out, c);
            PutInt(out, first);
            PutInt(out, count);
            prevPos = pos;
            // Keeps the corrected angle, not the raw one, so that a node turning on and on counts
            // past 180 without a jump.
            for (int a = 0; a < 3; ++a) prev[a] = cur[a];
            if (haveText || ctx.shell.DebugOutputOn())
                line(base::Format("%3d:(%f,%f,%f) %f %f %f (%d %d)\n", k, pos.x, pos.y, pos.z, cur[0], cur[1], cur[2],
                                  first, count));
            // The header takes 20 bytes and a record 32, so the first flush comes after 2048
            // records. A failed write shows up later through f.Failed().
            if (out.size() > 65536) {
                f.Write(out);
                out.clear();
            }
            ip->ProgressUpdate(frameCount > 0 ? (int)(100LL * k / frameCount) : 100);
            if (CancelConfirmed(ctx.shell, ip)) {
                cancelled = true;
                break;
            }
        }
        if (cancelled || failed) {
            f.Discard();
            text.Discard();
            if (cancelled) return kWriteStopped;
            // The break skipped ++k, so k is still the frame that failed.
            ShowExportText(ctx.shell, OutOfRangeText(nodeName, k), IDS_CAPTION, kMbOk);
            return kWriteFailed;
        }
        for (int n = 0; n < noteCount; ++n) {
            const char* s = notes->GetKeyText(n);
            // The extra byte is the terminating zero, which separates the texts. Keys outside the
            // range are listed too, so the number of texts equals noteCount in the header.
            out.append(s, std::strlen(s) + 1);
            line(base::Format("Note %3d:%s\n", n, s));
        }
        f.Write(out);
        if (haveText && !text.Commit()) text.Discard();
        if (f.Failed() || !f.Commit()) {
            ShowFileMessage(ctx.shell, IDS_WRITE_ERROR, fileName, f.Error());
            return kWriteFailed;
        }
    }
    return kWriteOk;
}
