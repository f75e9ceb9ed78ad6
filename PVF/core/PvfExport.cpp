/*
 * Writes the scene's triangle meshes as text with one vertex list and one face list per file.
 * ExportPvf runs the progress bar, asks about multiple frames and calls WritePvfFile once or once
 * per frame, setting the host's time first because WritePvfFile reads it from there. WritePvfFile
 * gathers all vertices and faces in memory, since their counts precede the data, and then writes
 * them in blocks. The file is committed only if every write succeeded and is discarded on failure
 * or cancel.
 */
#include <vector>

#include "NodeCollector.h"
#include "SaveFile.h"
#include "StringFormat.h"
#include "TextCompare.h"
#include "TarponExport.h"
#include "TarponShell.h"

namespace {

// Vertex numbers count from 1 over the whole file; uv holds a u, v pair for each corner in the
// same order as v.
struct PvfFace {
    int v[3];
    float uv[6];
};

}  // namespace

// Frame 7 of walk.pvf becomes walk007.pvf. The number is padded to three digits but not cut, so
// frame 1000 takes four.
std::string PvfFrameName(const std::string& name, int frame) {
    size_t dot = ExtensionDot(name);
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    return stem + base::Format("%03d.pvf", frame);
}

int WritePvfFile(const char* name, ExpInterface* ei, Interface* ip, const ExportContext& ctx) {
    TimeValue t = ip->GetTime();
    NodeCollector nodes(ei->theScene, t, ip, ctx.exportSelected);
    // Tested before the file is opened. The stopped result also ends a multi-frame export, so the
    // message is not repeated for each frame.
    if (nodes.Count() == 0) {
        ShowExportMessage(ctx.shell, IDS_NO_DATA, IDS_CAPTION, kMbOk);
        return kWriteStopped;
    }
    base::SaveFile f;
    if (!f.Open(name)) {
        ShowFileMessage(ctx.shell, IDS_CANT_CREATE, name, f.Error());
        return kWriteNotCreated;
    }
    std::string out = "Plova Triangles\nVersion 2\n";

    std::vector<Point3> verts;
    std::vector<PvfFace> faces;
    int firstVertex = 1;
    Point3 origin(0.001f, 0.001f, 0.001f);
    const int n = nodes.Count();
    for (int i = 0; i < n; ++i) {
        const NodeCollector::Entry& item = nodes.Item(i);
        bool made = false;
        // Cameras, lights and dummies that do not convert to triangles add nothing to the file.
        if (TriObject* tri = ConvertToTri(item.object, t, made)) {
            Mesh& mesh = tri->GetMesh();
            Matrix3 nodeTM = item.node->GetNodeTM(t);
            if (mesh.getNumFaces() == 0) {
                if (made) tri->DeleteThis();
                continue;
            }
            // The file has a single origin, so the last mesh with faces decides it.
            origin = nodeTM.GetTrans();
            if (origin.x == 0.0f && origin.y == 0.0f && origin.z == 0.0f) origin = Point3(0.001f, 0.001f, 0.001f);
            Matrix3 objTM = item.node->GetObjTMAfterWSM(t);
            // A mirroring transform reverses the winding of the triangles; swapping two corners
            // below turns it back.
            bool mirrored = objTM.Parity();
            const int nv = mesh.getNumVerts();
            bool finite = IsFinite(origin);
            for (int v = 0; v < nv; ++v) {
                verts.push_back(mesh.verts[(size_t)v] * objTM);
                finite = finite && IsFinite(verts.back());
            }
            if (!finite) {
                if (made) tri->DeleteThis();
                f.Discard();
                ShowExportText(ctx.shell, OutOfRangeText(item.node->GetName()), IDS_CAPTION, kMbOk);
                return kWriteFailed;
            }
            const bool textured = mesh.getNumTVFaces() > 0;
            for (int fi = 0; fi < mesh.getNumFaces(); ++fi) {
                const Face& face = mesh.faces[(size_t)fi];
                // A face with a corner outside the mesh is dropped. The face count is taken from
                // the finished list, so it still agrees with the data.
                if (face.v[0] >= (uint32_t)nv || face.v[1] >= (uint32_t)nv || face.v[2] >= (uint32_t)nv) continue;
                PvfFace pf{};
                float uv[3][2] = {};
                if (textured && fi < mesh.getNumTVFaces()) {
                    const TVFace& tf = mesh.tvFace[(size_t)fi];
                    for (int c = 0; c < 3; ++c) {
                        if (tf.t[c] < (uint32_t)mesh.getNumTVerts()) {
                            uv[c][0] = mesh.tVerts[tf.t[c]].x;
                            uv[c][1] = mesh.tVerts[tf.t[c]].y;
                        }
                    }
                }
                static const int kPlain[3] = {0, 1, 2};
                static const int kSwapped[3] = {1, 0, 2};
                const int* order = mirrored ? kSwapped : kPlain;
                for (int c = 0; c < 3; ++c) {
                    // With firstVertex at 25, a mirrored face 0 1 2 is stored as 26 25 27. Texture
                    // coordinates use the same order, so they stay with their corners.
                    pf.v[c] = (int)face.v[order[c]] + firstVertex;
                    pf.uv[c * 2] = uv[order[c]][0];
                    pf.uv[c * 2 + 1] = uv[order[c]][1];
                }
                faces.push_back(pf);
            }
            // Corner numbers are local to a mesh, so the next one starts after all the vertices
            // stored so far.
            firstVertex = (int)verts.size() + 1;
            if (made) tri->DeleteThis();
        }
        ip->ProgressUpdate((int)(100LL * i / n));
        if (CancelConfirmed(ctx.shell, ip)) {
            f.Discard();
            return kWriteStopped;
        }
    }

    out += base::Format("\nvertices %u\nfaces %u\n", (unsigned)verts.size(), (unsigned)faces.size());
    out += base::Format("origin %f %f %f\n", origin.x, origin.y, origin.z);
    f.WriteText(out);
    out.clear();
    for (const Point3& v : verts) {
        out += base::Format("vertex %.3f %.3f %.3f\n", v.x, v.y, v.z);
        // Passing text on in blocks of about 64 KB keeps the buffer small for large scenes.
        if (out.size() > 65536) {
            f.WriteText(out);
            out.clear();
        }
    }
    for (const PvfFace& pf : faces) {
        out += base::Format("face  ( %d %d %d ) %.3f %.3f %.3f %.3f %.3f %.3f\n", pf.v[0], pf.v[1], pf.v[2], pf.uv[0],
                            pf.uv[1], pf.uv[2], pf.uv[3], pf.uv[4], pf.uv[5]);
        if (out.size() > 65536) {
            f.WriteText(out);
            out.clear();
        }
    }
    f.WriteText(out);
    // Checks the earlier writes together; Commit is not tried if one of them failed.
    if (f.Failed() || !f.Commit()) {
        f.Discard();
        ShowFileMessage(ctx.shell, IDS_WRITE_ERROR, name, f.Error());
        return kWriteFailed;
    }
    return kWriteOk;
}

int ExportPvf(const char* name, ExpInterface* ei, Interface* ip, BOOL suppressPrompts, const ExportContext& ctx) {
    ip->ProgressStart("Exporting TRI file", TRUE, ExportProgressFn, nullptr);
    Interval range = ip->GetAnimRange();
    int tpf = ip->GetTicksPerFrame();
    // A step of zero or less would keep the frame loop from ever reaching the end of the range.
    if (tpf <= 0) tpf = 1;
    int result;
    // suppressPrompts is tested first, so no box appears when prompts are off.
    if (suppressPrompts || ctx.shell.ShowMessageBox(ip->GetMAXHWnd(), "Do you want to export multiple frames?",
                                                    "Question", kMbYesNo | kMbIconQuestion) != kIdYes) {
        result = WritePvfFile(name, ei, ip, ctx);
    } else {
        // Stays the result if the range holds no frame.
        result = kWriteStopped;
        int frame = 0;
        // The wider type lets the last step go past the end of the range without overflowing.
        for (long long t = range.Start(); t <= range.End(); t += tpf, ++frame) {
            ip->SetTime((TimeValue)t, TRUE);
            result = WritePvfFile(PvfFrameName(name, frame).c_str(), ei, ip, ctx);
            // The first frame that fails or is cancelled ends the series; files of earlier frames
            // stay.
            if (result != kWriteOk) break;
        }
    }
    ip->ProgressEnd();
    return ExportResult(result);
}
