/*
 * Turns a text scene description into nodes, materials and settings of a HostScene, and prints a
 * HostScene back as text. Loading runs in two passes: the text is first cut into numbered
 * statements of words, then a Reader walks them with one shared cursor and builds the scene as it
 * goes, so names have to be defined before they are used. The first failure stops the load with a
 * "source:line: message" text, and whatever was built before it stays in the scene. The dump is a
 * listing of its own, not input for the loader: it prints class ids, times in ticks and evaluated
 * values.
 */
#include "SceneFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "HostScene.h"
#include "StringFormat.h"
#include "WholeFile.h"

namespace {

// One statement. SplitLines stores a Line only when it has at least one word, so the Reader takes
// words[0] without a check. The number counts from 1; 0 marks a Line that stands for no place in
// the text.
struct Line {
    int number = 0;
    std::vector<std::string> words;
};

// Splits text into statements: words separated by blanks, "quoted words"
// with \" \\ \n \r \t escapes, and # comments outside quotes.
bool SplitLines(const std::string& text, std::vector<Line>& out, int& badLine) {
    // Quotes are gone once a word is stored, so "end" in quotes and a plain end are the same
    // statement. A quoted word may be empty or hold blanks and #.
    int number = 1;
    size_t i = 0;
    Line cur;
    cur.number = 1;
    // Stores the statement if it has words, so blank lines and lines with just a comment leave
    // nothing behind. The caller raises number first: the stored statement keeps the line it began
    // on and the fresh one gets the new number.
    auto flush = [&]() {
        if (!cur.words.empty()) out.push_back(cur);
        cur = Line();
        cur.number = number;
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++number;
            flush();
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A bare newline leaves closed false, so a forgotten quote is reported on its own
                // line instead of swallowing the statements after it.
                if (d == '\n') break;
                if (d == '\\' && i < text.size()) {
                    char e = text[i++];
                    switch (e) {
                    case 'n': w += '\n'; break;
                    case 'r': w += '\r'; break;
                    case 't': w += '\t'; break;
                    default: w += e; break;
                    }
                } else {
                    w += d;
                }
            }
            if (!closed) {
                badLine = number;
                return false;
            }
            cur.words.push_back(w);
        } else {
            // A bare word also ends at a quote or a #, so ab"c d" gives the two words ab and c d,
            // and ab#c gives ab. Backslashes have no special meaning here, so an unquoted path
            // keeps them.
            std::string w;
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n' &&
                   text[i] != '"' && text[i] != '#')
                w += text[i++];
            cur.words.push_back(w);
        }
    }
    // Stores the last statement when the text does not end in a newline.
    flush();
    return true;
}

// Builds the scene from the statements by recursive descent. The block readers share one cursor
// rule: a reader starts with m_pos on its opening line and, on success, returns with m_pos on its
// "end" line. The loop of the caller then steps past that "end". A reader that stepped past it
// itself would make the caller skip a statement.
class Reader {
  public:
    Reader(const std::vector<Line>& lines, const std::string& src, HostScene& scene)
        : m_lines(lines), m_src(src), m_scene(scene) {}

    bool Run(std::string& error) {
        bool ok = RunInner();
        if (!ok) error = m_error;
        return ok;
    }

  private:
    // Held by reference, so the vector has to outlive the Reader. References to single lines stay
    // good while m_pos moves on, because nothing changes the vector.
    const std::vector<Line>& m_lines;
    std::string m_src;
    HostScene& m_scene;
    size_t m_pos = 0;
    std::string m_error;
    // Nodes made by this run, by name. Parents and bones are looked up here and not in the scene,
    // so a node that was in the scene before the load cannot be named. Materials are looked up in
    // the scene itself.
    std::unordered_map<std::string, HostNode*> m_nodes;

    // Returns false so that a caller can write "return Fail(...)". A later call replaces the
    // message of an earlier one, so code that gets false from a helper must pass it on without
    // calling Fail again.
    bool Fail(const Line& l, const std::string& msg) {
        m_error = m_src + ":" + std::to_string(l.number) + ": " + msg;
        return false;
    }

    // Reads word i as a finite number. The index may lie past the end of the statement, which
    // gives the "missing number" message, so callers can ask for words without counting them
    // first.
    bool Num(const Line& l, size_t i, double& v) {
        if (i >= l.words.size()) return Fail(l, "missing number after '" + l.words[0] + "'");
        const std::string& w = l.words[i];
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would reject a good number.
        errno = 0;
        v = std::strtod(w.c_str(), &end);
        // The whole word must be used up, so 1.5x fails. An empty word needs its own test, since
        // there the end pointer also stands on the terminator. isfinite turns away inf and nan,
        // which strtod accepts.
        if (w.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return Fail(l, "bad number '" + w + "'");
        return true;
    }
    bool Float(const Line& l, size_t i, float& v) {
        double d = 0;
        if (!Num(l, i, d)) return false;
        // The limit lies a little under the largest float, about 3.4e38, so the cast below cannot
        // overflow.
        if (std::fabs(d) > 3.0e38) return Fail(l, "number out of range '" + l.words[i] + "'");
        v = (float)d;
        return true;
    }
    // Reads word i as an integer from lo to hi, both included. Values are long long so that
    // unsigned 32-bit ids up to 0xffffffff pass through without a sign problem. On failure v may
    // already hold the rejected value.
    bool Int(const Line& l, size_t i, long long& v, long long lo, long long hi) {
        if (i >= l.words.size()) return Fail(l, "missing number after '" + l.words[0] + "'");
        const std::string& w = l.words[i];
        char* end = nullptr;
        errno = 0;
        // Base 0 takes the base from the prefix: 16 and 0x10 are the same, and a leading zero
        // means octal, so 010 is 8.
        v = std::strtoll(w.c_str(), &end, 0);
        if (w.empty() || *end != '\0' || errno == ERANGE) return Fail(l, "bad integer '" + w + "'");
        if (v < lo || v > hi) return Fail(l, "integer out of range '" + w + "'");
        return true;
    }
    // Takes the three words from i on and stops at the first bad one, so p can be partly filled on
    // failure.
    bool Point(const Line& l, size_t i, Point3& p) {
        return Float(l, i, p.x) && Float(l, i + 1, p.y) && Float(l, i + 2, p.z);
    }
    // n counts the values after the keyword: "range 0 100" has three words and an arity of 2.
    bool Arity(const Line& l, size_t n) {
        if (l.words.size() != n + 1) return Fail(l, "'" + l.words[0] + "' takes " + std::to_string(n) + " value(s)");
        return true;
    }
    // Turns a frame number, which may have a fraction, into ticks rounded to the nearest: frame
    // 1.5 at 160 ticks per frame is tick 240. It uses the ticks per frame in force at this
    // statement; a later "framerate" or "ticksperframe" does not move times already read.
    bool Frame(const Line& l, size_t i, TimeValue& t) {
        double f = 0;
        if (!Num(l, i, f)) return false;
        double ticks = std::floor(f * m_scene.TicksPerFrame() + 0.5);
        // Keeps the tick count well within a 32-bit integer before the cast.
        if (std::fabs(ticks) > 1.0e9) return Fail(l, "time out of range '" + l.words[i] + "'");
        t = (TimeValue)ticks;
        return true;
    }

    bool RunInner() {
        // The first statement must be the header. A text without statements has no line to blame,
        // so an empty Line with number 0 goes into the message.
        if (m_lines.empty() || m_lines[0].words[0] != "maxscene")
            return Fail(m_lines.empty() ? Line() : m_lines[0], "not a scene description (no 'maxscene 1' line)");
        long long version;
        // The bounds 1 to 1 make version 1 the single one accepted.
        if (!Arity(m_lines[0], 1) || !Int(m_lines[0], 1, version, 1, 1)) return false;
        // The range stays in frames until the whole text is read, so a "framerate" after "range"
        // still counts, unlike for "time" and keys. Without a "range" statement the scene gets
        // frames 0 to 100.
        long long startFrame = 0, endFrame = 100;
        // The last "range" statement, for the message of the check at the end. It stays on the
        // header line when there is none, since the default range can fail that check too.
        size_t rangeAt = 0;
        for (m_pos = 1; m_pos < m_lines.size(); ++m_pos) {
            const Line& l = m_lines[m_pos];
            const std::string& k = l.words[0];
            if (k == "framerate") {
                long long r;
                // A rate of at most TIME_TICKSPERSEC leaves a frame at least one tick long.
                if (!Arity(l, 1) || !Int(l, 1, r, 1, TIME_TICKSPERSEC)) return false;
                m_scene.SetFrameRate((int)r);
            } else if (k == "ticksperframe") {
                long long r;
                if (!Arity(l, 1) || !Int(l, 1, r, 1, 1000000)) return false;
                m_scene.SetTicksPerFrame((int)r);
            } else if (k == "range") {
                if (!Arity(l, 2) || !Int(l, 1, startFrame, -100000, 100000) || !Int(l, 2, endFrame, -100000, 100000))
                    return false;
                if (endFrame < startFrame) return Fail(l, "range ends before it starts");
                rangeAt = m_pos;
            } else if (k == "time") {
                TimeValue t;
                if (!Arity(l, 1) || !Frame(l, 1, t)) return false;
                m_scene.SetTime(t);
            } else if (k == "material" || k == "multimaterial") {
                if (!Arity(l, 1)) return false;
                // Checked before the block is read, so a repeated name is reported at its own line
                // and no second material has to be freed.
                if (m_scene.FindMaterial(l.words[1])) return Fail(l, "material '" + l.words[1] + "' defined twice");
                Mtl* m = nullptr;
                // On failure the block readers free what they made and leave m null, so there is
                // nothing to clean up here. On success m belongs to this function until the scene
                // adopts it.
                if (!(k == "material" ? ReadMaterial(m) : ReadMulti(m))) return false;
                m_scene.AdoptMaterial(m);
            } else if (k == "node") {
                if (!Arity(l, 1)) return false;
                if (!ReadNode()) return false;
            } else {
                return Fail(l, "unknown statement '" + k + "'");
            }
        }
        // Done in 64 bits because the largest inputs, 100000 frames of 1000000 ticks, do not fit
        // in 32. At 160 ticks per frame, frame 100000 is tick 16000000 and passes; at 20000 ticks
        // it would be 2000000000 and fails.
        const long long tpf = m_scene.TicksPerFrame();
        if (std::llabs(startFrame * tpf) > 1000000000LL || std::llabs(endFrame * tpf) > 1000000000LL)
            return Fail(m_lines[rangeAt], "range out of reach at " + std::to_string(tpf) + " ticks per frame");
        m_scene.SetAnimRange(Interval((TimeValue)(startFrame * tpf), (TimeValue)(endFrame * tpf)));
        return true;
    }

    // Reads "material NAME" ... "end" starting at the current line.
    bool ReadMaterial(Mtl*& out) {
        const Line& head = m_lines[m_pos];
        // The material belongs to this function until the "end" line is read. Every failing branch
        // therefore breaks out of the loop to the one exit below that deletes it; a plain "return
        // false" in the loop would leak it.
        StdMat* m = NewDefaultStdMat();
        m->SetName(head.words[1].c_str());
        out = m;
        for (++m_pos; m_pos < m_lines.size(); ++m_pos) {
            const Line& l = m_lines[m_pos];
            const std::string& k = l.words[0];
            Point3 p;
            float f;
            if (k == "end") {
                if (!Arity(l, 0)) break;
                return true;
            } else if (k == "ambient" || k == "diffuse" || k == "specular") {
                if (!Arity(l, 3) || !Point(l, 1, p)) break;
                Color c(p.x, p.y, p.z);
                if (k == "ambient")
                    m->SetAmbient(c, 0);
                else if (k == "diffuse")
                    m->SetDiffuse(c, 0);
                else
                    m->SetSpecular(c, 0);
            } else if (k == "shininess" || k == "shinestrength" || k == "opacity" || k == "selfillum") {
                if (!Arity(l, 1) || !Float(l, 1, f)) break;
                if (k == "shininess")
                    m->SetShininess(f, 0);
                else if (k == "shinestrength")
                    m->SetShinStr(f, 0);
                else if (k == "opacity")
                    m->SetOpacity(f, 0);
                else
                    m->SetSelfIllum(f, 0);
            } else if (k == "shading") {
                long long s;
                if (!Arity(l, 1) || !Int(l, 1, s, 0, 10)) break;
                m->SetShading((int)s);
            } else if (k == "facemap") {
                if (!Arity(l, 0)) break;
                m->SetFaceMap(TRUE);
            } else if (k == "map") {
                // map SLOT FILE [AMOUNT [WIDTH HEIGHT]]
                if (l.words.size() != 3 && l.words.size() != 4 && l.words.size() != 6) {
                    Fail(l, "'map' takes a slot, a file name and optionally an amount and a size");
                    break;
                }
                long long slot;
                if (!Int(l, 1, slot, 0, STD_NUM_MAPS - 1)) break;
                float amt = 1.0f;
                if (l.words.size() >= 4 && !Float(l, 3, amt)) break;
                long long w = 0, h = 0;
                // The size stays 0 by 0 when it is left out.
                if (l.words.size() == 6 && (!Int(l, 4, w, 0, 65536) || !Int(l, 5, h, 0, 65536))) break;
                // Made after the last word of the statement has been checked. From here to
                // SetSubTexmap nothing can fail, so no path has to free the texture.
                BitmapTex* b = NewDefaultBitmapTex();
                b->SetMapName(l.words[2].c_str());
                b->SetName(("Map #" + std::to_string(slot)).c_str());
                b->SetBitmapSize((int)w, (int)h);
                m->SetSubTexmap((int)slot, b);
                m->SetTexmapAmt((int)slot, amt, 0);
                m->EnableMap((int)slot, TRUE);
            } else {
                Fail(l, "unknown material statement '" + k + "'");
                break;
            }
        }
        // A break out of the loop comes with its message already set. The message is empty only
        // when the text ran out, and the opening line is then the useful place to point at.
        if (m_error.empty()) Fail(head, "material '" + head.words[1] + "' has no 'end'");
        m->DeleteThis();
        out = nullptr;
        return false;
    }

    bool ReadMulti(Mtl*& out) {
        // Entries are numbered in the order of their statements. As in ReadMaterial, failures
        // break out to the exit that deletes the multimaterial; out is written only on success, so
        // the null of the caller stands otherwise.
        const Line& head = m_lines[m_pos];
        MultiMtl* mm = NewDefaultMultiMtl();
        mm->SetName(head.words[1].c_str());
        int slot = 0;
        for (++m_pos; m_pos < m_lines.size(); ++m_pos) {
            const Line& l = m_lines[m_pos];
            const std::string& k = l.words[0];
            if (k == "end") {
                if (!Arity(l, 0)) break;
                // Sets the entry count to the number of statements read: material, empty, material
                // gives 3 entries, with nothing in entry 1.
                mm->SetNumSubMtls(slot);
                out = mm;
                return true;
            } else if (k == "empty") {
                if (!Arity(l, 0)) break;
                mm->SetSubMtl(slot++, nullptr);
            } else if (k == "material") {
                if (!Arity(l, 1)) break;
                Mtl* sub = nullptr;
                // The nested reader stops on its own "end", which the loop then steps over, so
                // that "end" does not close the multimaterial. If it fails, its message is kept by
                // the test for an empty one below.
                if (!ReadMaterial(sub)) break;
                // An entry is handed to the multimaterial alone; it is not adopted by the scene on
                // its own, and its name is not checked against other materials.
                mm->SetSubMtl(slot++, sub);
            } else {
                Fail(l, "unknown multimaterial statement '" + k + "'");
                break;
            }
        }
        if (m_error.empty()) Fail(head, "multimaterial '" + head.words[1] + "' has no 'end'");
        mm->DeleteThis();
        return false;
    }

    bool ReadMesh(TriObject* tri) {
        // The object is already on the node when this runs, so a failing return has nothing to
        // free.
        const Line& head = m_lines[m_pos];
        Mesh& mesh = tri->GetMesh();
        for (++m_pos; m_pos < m_lines.size(); ++m_pos) {
            const Line& l = m_lines[m_pos];
            const std::string& k = l.words[0];
            if (k == "end") {
                if (!Arity(l, 0)) return false;
                // Vertex numbers are checked at "end" and not at each "f", so faces may be written
                // before the vertices they name. Numbers count from 0: with 8 vertices, 7 passes
                // and 8 fails.
                for (const Face& f : mesh.faces)
                    for (uint32_t v : f.v)
                        if (v >= mesh.verts.size())
                            return Fail(l, "a face names vertex " + std::to_string(v) + " of " +
                                               std::to_string(mesh.verts.size()));
                for (const TVFace& f : mesh.tvFace)
                    for (uint32_t v : f.t)
                        if (v >= mesh.tVerts.size())
                            return Fail(l, "a texture face names texture vertex " + std::to_string(v) + " of " +
                                               std::to_string(mesh.tVerts.size()));
                // Texture faces are paired with faces by position, so there are either none or
                // exactly as many.
                if (!mesh.tvFace.empty() && mesh.tvFace.size() != mesh.faces.size())
                    return Fail(l, "texture faces must match the faces one for one");
                // Has to follow the checks above, as building normals reads the vertices through
                // the numbers in the faces.
                mesh.buildNormals();
                mesh.buildBoundingBox();
                return true;
            } else if (k == "v") {
                Point3 p;
                if (!Arity(l, 3) || !Point(l, 1, p)) return false;
                mesh.verts.push_back(p);
            } else if (k == "tv") {
                if (l.words.size() != 3 && l.words.size() != 4) return Fail(l, "'tv' takes 2 or 3 values");
                UVVert uv;
                if (!Float(l, 1, uv.x) || !Float(l, 2, uv.y) || (l.words.size() == 4 && !Float(l, 3, uv.z)))
                    return false;
                mesh.tVerts.push_back(uv);
            } else if (k == "f") {
                // f A B C [smooth S] [mtl M] [edges EA EB EC]
                long long a, b, c;
                // The upper bound keeps the casts to int from going negative. When the statement
                // is long enough, Int has set the message itself, so the return below must not
                // call Fail again.
                if (l.words.size() < 4 || !Int(l, 1, a, 0, 0x7fffffff) || !Int(l, 2, b, 0, 0x7fffffff) ||
                    !Int(l, 3, c, 0, 0x7fffffff))
                    return l.words.size() < 4 ? Fail(l, "'f' takes three vertex numbers") : false;
                Face f;
                f.setVerts((int)a, (int)b, (int)c);
                // Edges are visible unless an "edges" option says otherwise.
                f.setEdgeVisFlags(1, 1, 1);
                // Options may come in any order, and a repeated one overrides the earlier. Each
                // branch moves i past its own words: two for "smooth" and "mtl", four for "edges".
                // A missing value is caught by Int.
                for (size_t i = 4; i < l.words.size();) {
                    long long v;
                    if (l.words[i] == "smooth") {
                        if (!Int(l, i + 1, v, 0, 0xffffffffLL)) return false;
                        f.setSmGroup((uint32_t)v);
                        i += 2;
                    } else if (l.words[i] == "mtl") {
                        if (!Int(l, i + 1, v, 0, 0xffff)) return false;
                        f.setMatID((int)v);
                        i += 2;
                    } else if (l.words[i] == "edges") {
                        long long e1, e2, e3;
                        if (!Int(l, i + 1, e1, 0, 1) || !Int(l, i + 2, e2, 0, 1) || !Int(l, i + 3, e3, 0, 1))
                            return false;
                        f.setEdgeVisFlags((int)e1, (int)e2, (int)e3);
                        i += 4;
                    } else {
                        return Fail(l, "unknown face option '" + l.words[i] + "'");
                    }
                }
                mesh.faces.push_back(f);
            } else if (k == "tf") {
                long long a, b, c;
                if (!Arity(l, 3) || !Int(l, 1, a, 0, 0x7fffffff) || !Int(l, 2, b, 0, 0x7fffffff) ||
                    !Int(l, 3, c, 0, 0x7fffffff))
                    return false;
                TVFace t;
                t.setTVerts((int)a, (int)b, (int)c);
                mesh.tvFace.push_back(t);
            } else {
                return Fail(l, "unknown mesh statement '" + k + "'");
            }
        }
        return Fail(head, "mesh has no 'end'");
    }

    // Makes a box centred on the origin in x and y, with its base at z 0 and its top at h. The
    // bits of a corner number choose its side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5,
    // binary 101, is at w/2, -l/2, h.
    static void MakeBox(Mesh& mesh, float w, float l, float h) {
        mesh.setNumVerts(8);
        for (int i = 0; i < 8; ++i)
            mesh.setVert(i, (i & 1) ? w / 2 : -w / 2, (i & 2) ? l / 2 : -l / 2, (i & 4) ? h : 0.0f);
        // Two triangles per side, in the order bottom, top, -y, +x, +y, -x. With positive sizes
        // they wind counterclockwise seen from outside, so the normals point outward; a changed
        // row must keep that.
        static const int f[12][3] = {{0, 2, 3}, {3, 1, 0}, {4, 5, 7}, {7, 6, 4}, {0, 1, 5}, {5, 4, 0},
                                     {1, 3, 7}, {7, 5, 1}, {3, 2, 6}, {6, 7, 3}, {2, 0, 4}, {4, 6, 2}};
        mesh.setNumFaces(12);
        for (int i = 0; i < 12; ++i) {
            mesh.faces[(size_t)i].setVerts(f[i][0], f[i][1], f[i][2]);
            // The third edge runs from the last vertex back to the first, which in each row is the
            // diagonal of the side, so it is hidden.
            mesh.faces[(size_t)i].setEdgeVisFlags(1, 1, 0);
            // i / 2 is the number of the side. A smoothing group per side keeps the box edges
            // hard: triangles 4 and 5 are side 2 and get group bit 4 and material ID 2.
            mesh.faces[(size_t)i].setSmGroup(1u << (i / 2));
            mesh.faces[(size_t)i].setMatID(i / 2);
        }
        mesh.buildNormals();
        mesh.buildBoundingBox();
    }

    // Reads parts from word i to the end of the statement, in any order. A part left out keeps the
    // starting value of TransformKey and is not taken over from the key before: "key 10 pos 1 2 3"
    // has scale 1 1 1 whatever an earlier key said.
    bool ReadTransformParams(const Line& l, size_t i, TransformKey& k) {
        while (i < l.words.size()) {
            const std::string& w = l.words[i];
            Point3* target = w == "pos" ? &k.pos : w == "rot" ? &k.rotDeg : w == "scale" ? &k.scale : nullptr;
            if (!target) return Fail(l, "unknown transform part '" + w + "' (pos, rot, scale)");
            if (!Point(l, i + 1, *target)) return false;
            // One word for the name of the part and three for its numbers.
            i += 4;
        }
        // Marks the key as one that interpolates. Keys from "tm" leave this false and hold their
        // matrix.
        k.hasParams = true;
        return true;
    }

    // Takes over o in both outcomes: it goes to the node, or is deleted when the node already has
    // an object. Callers must not free or use o after a false return.
    bool SetObject(HostNode* node, Object* o, const Line& l) {
        if (node->GetObjectRef()) {
            o->DeleteThis();
            return Fail(l, "node '" + std::string(node->GetName()) + "' has two objects");
        }
        node->SetObjectRef(o);
        return true;
    }

    // The node's outermost derived object, made over its object when it has none.
    IDerivedObject* Derived(HostNode* node, const Line& l) {
        Object* o = node->GetObjectRef();
        if (!o) {
            Fail(l, "'" + l.words[0] + "' needs an object before it");
            return nullptr;
        }
        // Reuses the outermost derived object, so a "skin" and a "physique" on one node end up in
        // the same modifier list unless a "derived" statement between them adds a layer.
        if (o->SuperClassID() == GEN_DERIVOB_CLASS_ID) return static_cast<IDerivedObject*>(o);
        IDerivedObject* d = CreateDerivedObject(o);
        node->SetObjectRef(d);
        return d;
    }

    // The number of vertices of the node's base mesh (0 without one).
    static int BaseVertexCount(HostNode* node) {
        // FindBaseObject looks beneath derived objects, so the count is right although the node
        // already carries modifiers here. A base that is not a tri-object gives 0.
        Object* o = node->GetObjectRef() ? node->GetObjectRef()->FindBaseObject() : nullptr;
        auto* tri = dynamic_cast<TriObject*>(o);
        return tri ? tri->GetMesh().getNumVerts() : 0;
    }

    HostNode* NamedNode(const Line& l, size_t i) {
        // Finds nodes whose "node" line has been read, so bones have to stand before the node they
        // deform. The caller must have made sure that word i exists.
        auto found = m_nodes.find(l.words[i]);
        if (found == m_nodes.end()) {
            Fail(l, "unknown node '" + l.words[i] + "'");
            return nullptr;
        }
        return found->second;
    }

    // skin ... end: bone NAME | point VERTEX BONE WEIGHT [BONE WEIGHT]...
    bool ReadSkin(HostNode* node, IDerivedObject* derived) {
        // Points are stored for this node's skin with their bones given as nodes; "bone"
        // statements have to come before the points that use them.
        const Line& head = m_lines[m_pos];
        auto* skin = new SkinModifier;
        // Attached before its block is read, so a failing return leaves it with the derived object
        // and has nothing to free.
        derived->AddModifier(skin, nullptr, derived->NumModifiers());
        for (++m_pos; m_pos < m_lines.size(); ++m_pos) {
            const Line& l = m_lines[m_pos];
            const std::string& k = l.words[0];
            if (k == "end") {
                if (!Arity(l, 0)) return false;
                const int n = BaseVertexCount(node);
                // Makes the skin reach to the last vertex of the mesh: if it has fewer points than
                // a box has vertices, vertex 7 gets an entry without bones. With no base mesh n is
                // 0 and the call is skipped.
                if (skin->GetNumPoints() < n) skin->AddWeights(node, n - 1, {}, {});
                return true;
            } else if (k == "bone") {
                if (!Arity(l, 1)) return false;
                HostNode* bone = NamedNode(l, 1);
                if (!bone) return false;
                if (!skin->AddBoneEx(bone, FALSE)) return Fail(l, "bone '" + l.words[1] + "' named twice");
            } else if (k == "point") {
                long long v;
                // Keyword, vertex and pairs make an even number of words: "point 3 hip 0.7 spine
                // 0.3" has 6. At least one pair is required.
                if (l.words.size() < 4 || l.words.size() % 2 != 0)
                    return Fail(l, "'point' takes a vertex and pairs of bone and weight");
                if (!Int(l, 1, v, 0, 0xffffff)) return false;
                std::vector<INode*> bones;
                std::vector<float> weights;
                for (size_t i = 2; i + 1 < l.words.size(); i += 2) {
                    HostNode* bone = NamedNode(l, i);
                    float w;
                    if (!bone || !Float(l, i + 1, w)) return false;
                    bool known = false;
                    // Compares with the bones of this skin and not just with known node names,
                    // since a node can exist without having been listed as a bone.
                    for (int b = 0; b < skin->GetNumBones(); ++b) known = known || skin->GetBone(b) == bone;
                    if (!known) return Fail(l, "'" + l.words[i] + "' is no bone of this skin");
                    bones.push_back(bone);
                    weights.push_back(w);
                }
                skin->AddWeights(node, (int)v, bones, weights);
            } else {
                return Fail(l, "unknown skin statement '" + k + "'");
            }
        }
        return Fail(head, "'skin' has no 'end'");
    }

    // physique ... end: vertex VERTEX BONE [WEIGHT [BONE WEIGHT]...]
    bool ReadPhysique(HostNode* node, IDerivedObject* derived) {
        // Works like ReadSkin, but needs no list of bones first: a vertex may name any node read
        // so far, and its links are written straight into the modifier's vertex table.
        const Line& head = m_lines[m_pos];
        auto* physique = new PhysiqueModifier;
        physique->skinNode = node;
        derived->AddModifier(physique, nullptr, derived->NumModifiers());
        for (++m_pos; m_pos < m_lines.size(); ++m_pos) {
            const Line& l = m_lines[m_pos];
            const std::string& k = l.words[0];
            if (k == "end") {
                if (!Arity(l, 0)) return false;
                const int n = BaseVertexCount(node);
                // Gives vertices after the last one stated an entry without links, so the table
                // covers the base mesh.
                if ((int)physique->vertices.size() < n) physique->vertices.resize((size_t)n);
                return true;
            } else if (k == "vertex") {
                long long v;
                // The upper bound also limits how far one statement can grow the table below.
                if (l.words.size() < 3 || !Int(l, 1, v, 0, 0xffffff)) {
                    return l.words.size() < 3 ? Fail(l, "'vertex' takes a vertex and its bones") : false;
                }
                std::vector<PhysiqueModifier::Link> links;
                // The short form, a vertex and one bone, means full weight. Otherwise bone and
                // weight come in pairs, and the word count is even as for "point".
                if (l.words.size() == 3) {
                    HostNode* bone = NamedNode(l, 2);
                    if (!bone) return false;
                    links.push_back({bone, 1.0f});
                } else {
                    if (l.words.size() % 2 != 0) return Fail(l, "'vertex' takes pairs of bone and weight");
                    for (size_t i = 2; i + 1 < l.words.size(); i += 2) {
                        HostNode* bone = NamedNode(l, i);
                        float w;
                        if (!bone || !Float(l, i + 1, w)) return false;
                        links.push_back({bone, w});
                    }
                }
                // Grows the table to hold v; vertices passed over have no links. Assigning the
                // whole list means that a second statement for a vertex replaces the first.
                if (physique->vertices.size() <= (size_t)v) physique->vertices.resize((size_t)v + 1);
                physique->vertices[(size_t)v] = links;
            } else {
                return Fail(l, "unknown physique statement '" + k + "'");
            }
        }
        return Fail(head, "'physique' has no 'end'");
    }

    GenLight* Light(HostNode* node, const Line& l) {
        // The cast gives null for a node without an object as well as for one that is no light. It
        // looks at the node's own object and not beneath a derived one, so light settings belong
        // before "derived".
        auto* light = dynamic_cast<GenLight*>(node->GetObjectRef());
        if (!light) Fail(l, "'" + l.words[0] + "' needs a light object before it");
        return light;
    }

    bool ReadNode() {
        // The node is made and registered before its body is read, and it stays in the scene if
        // the body fails. Statements act at once in the order written, so an object has to come
        // before its modifiers and light settings.
        const Line& head = m_lines[m_pos];
        if (m_nodes.count(head.words[1])) return Fail(head, "node '" + head.words[1] + "' defined twice");
        HostNode* node = m_scene.CreateNode(head.words[1].c_str());
        m_nodes[head.words[1]] = node;
        // The one note track that the "note" statements of this node share, made at the first of
        // them.
        DefNoteTrack* notes = nullptr;
        for (++m_pos; m_pos < m_lines.size(); ++m_pos) {
            const Line& l = m_lines[m_pos];
            const std::string& k = l.words[0];
            float f;
            if (k == "end") {
                return Arity(l, 0);
            } else if (k == "parent") {
                if (!Arity(l, 1)) return false;
                auto found = m_nodes.find(l.words[1]);
                HostNode* p = found == m_nodes.end() ? nullptr : found->second;
                // A node's own name is already in the table, so it is ruled out here. As the other
                // names in it belong to nodes whose blocks are finished, parent links cannot form
                // a loop.
                if (!p || p == node) return Fail(l, "unknown parent node '" + l.words[1] + "'");
                // Keys are local to the parent, so the parent has to be settled before the first
                // key is read.
                if (!node->Keys().empty()) return Fail(l, "'parent' must come before the keys");
                p->AttachChild(node, 0);
            } else if (k == "mesh") {
                if (!Arity(l, 0)) return false;
                TriObject* tri = CreateNewTriObject();
                // The node gets the empty mesh first: a second object is refused before its lines
                // are read, and a bad mesh line leaves the object with its owner.
                if (!SetObject(node, tri, l)) return false;
                if (!ReadMesh(tri)) return false;
            } else if (k == "box") {
                Point3 s;
                if (!Arity(l, 3) || !Point(l, 1, s)) return false;
                TriObject* tri = CreateNewTriObject();
                MakeBox(tri->GetMesh(), s.x, s.y, s.z);
                if (!SetObject(node, tri, l)) return false;
            } else if (k == "camera") {
                if (l.words.size() > 2) return Fail(l, "'camera' takes at most a field of view");
                GenCamera* c = new GenCamera(SIMPLE_CAM_CLASS_ID);
                if (l.words.size() == 2) {
                    if (!Float(l, 1, f)) {
                        // The node does not own the camera yet, so this path has to delete it. The
                        // same holds for the bone below.
                        c->DeleteThis();
                        return false;
                    }
                    // The text gives degrees and the camera takes radians: 90 becomes about 1.571.
                    c->SetFOV(0, DegToRad(f));
                }
                if (!SetObject(node, c, l)) return false;
            } else if (k == "light") {
                if (!Arity(l, 1)) return false;
                const std::string& t = l.words[1];
                Class_ID cid = t == "omni"    ? OMNI_LIGHT_CLASS_ID
                               : t == "spot"  ? SPOT_LIGHT_CLASS_ID
                               : t == "fspot" ? FSPOT_LIGHT_CLASS_ID
                               : t == "dir"   ? DIR_LIGHT_CLASS_ID
                               : t == "tdir"  ? TDIR_LIGHT_CLASS_ID
                                              : Class_ID();
                // A default Class_ID marks a word that matched none of the types, so the check
                // runs before a light is made.
                if (cid == Class_ID()) return Fail(l, "unknown light type '" + t + "' (omni, spot, fspot, dir, tdir)");
                if (!SetObject(node, new GenLight(cid), l)) return false;
            } else if (k == "dummy") {
                if (!Arity(l, 0)) return false;
                if (!SetObject(node, new DummyObject, l)) return false;
            } else if (k == "bone") {
                if (l.words.size() > 2) return Fail(l, "'bone' takes at most a length");
                BoneObject* b = new BoneObject;
                if (l.words.size() == 2) {
                    if (!Float(l, 1, f)) {
                        b->DeleteThis();
                        return false;
                    }
                    // The length is stored as parameter 3 of the first block, at time 0. Without
                    // one the object keeps its own default.
                    b->GetParamBlock(0)->SetValue(3, 0, f);
                }
                if (!SetObject(node, b, l)) return false;
            } else if (k == "object") {
                long long sc, a, b;
                if (!Arity(l, 3) || !Int(l, 1, sc, 0, 0xffffffffLL) || !Int(l, 2, a, 0, 0xffffffffLL) ||
                    !Int(l, 3, b, 0, 0xffffffffLL))
                    return false;
                // The ids were read in 64 bits and limited to 0xffffffff, so these casts lose
                // nothing.
                Object* o = CreateHostObject((SClass_ID)sc, Class_ID((uint32_t)a, (uint32_t)b));
                if (!o)
                    return Fail(l, base::Format("the host has no object class 0x%x 0x%x 0x%x", (unsigned)sc,
                                                (unsigned)a, (unsigned)b));
                if (!SetObject(node, o, l)) return false;
            } else if (k == "derived") {
                if (!Arity(l, 0)) return false;
                Object* o = node->GetObjectRef();
                if (!o) return Fail(l, "'derived' needs an object before it");
                // Adds a layer each time, even over an object that is already derived, and
                // modifiers read later go into the new outermost layer.
                node->SetObjectRef(CreateDerivedObject(o));
            } else if (k == "skin" || k == "physique") {
                if (!Arity(l, 0)) return false;
                IDerivedObject* d = Derived(node, l);
                if (!d) return false;
                if (!(k == "skin" ? ReadSkin(node, d) : ReadPhysique(node, d))) return false;
            } else if (k == "color") {
                Point3 c;
                // Looked up before the words are counted, so a setting on a node without a light
                // is reported as that and not as a wrong number of values.
                GenLight* lt = Light(node, l);
                if (!lt || !Arity(l, 3) || !Point(l, 1, c)) return false;
                lt->SetRGBColor(0, Color(c.x, c.y, c.z));
            } else if (k == "intensity" || k == "hotspot" || k == "falloff" || k == "aspect") {
                GenLight* lt = Light(node, l);
                if (!lt || !Arity(l, 1) || !Float(l, 1, f)) return false;
                if (k == "intensity")
                    lt->SetIntensity(0, f);
                else if (k == "hotspot")
                    lt->SetHotspot(0, f);
                else if (k == "falloff")
                    lt->SetFallsize(0, f);
                else
                    lt->SetAspect(0, f);
            } else if (k == "atten") {
                float a, b;
                GenLight* lt = Light(node, l);
                if (!lt || !Arity(l, 2) || !Float(l, 1, a) || !Float(l, 2, b)) return false;
                lt->SetAtten(0, a, b);
            } else if (k == "shape") {
                GenLight* lt = Light(node, l);
                if (!lt || !Arity(l, 1)) return false;
                if (l.words[1] != "rect" && l.words[1] != "circle") return Fail(l, "shape is rect or circle");
                lt->SetSpotShape(l.words[1] == "rect" ? RECT_LIGHT : CIRCLE_LIGHT);
            } else if (k == "key") {
                TransformKey key;
                if (l.words.size() < 2 || !Frame(l, 1, key.t))
                    return l.words.size() < 2 ? Fail(l, "'key' takes a frame") : false;
                if (!ReadTransformParams(l, 2, key)) return false;
                node->AddKey(key);
            } else if (k == "tm") {
                TransformKey key;
                // 13 values: the frame and four rows of three numbers.
                if (!Arity(l, 13) || !Frame(l, 1, key.t)) return false;
                for (int r = 0; r < 4; ++r) {
                    Point3 p;
                    // Row r starts at word 2 + 3r: rows 0 to 3 start at words 2, 5, 8 and 11. Row
                    // 3 holds the translation.
                    if (!Point(l, 2 + (size_t)r * 3, p)) return false;
                    key.m.SetRow(r, p);
                }
                node->AddKey(key);
            } else if (k == "offset") {
                TransformKey key;
                // The key is just a holder for the three parts here; its time is not used. A
                // second "offset" replaces the first.
                if (!ReadTransformParams(l, 1, key)) return false;
                node->SetObjectOffset(TransformMatrix(key.pos, key.rotDeg, key.scale));
            } else if (k == "material") {
                if (!Arity(l, 1)) return false;
                // Inside a node "material" names an existing material, while at the top level it
                // defines one. The definition has to come before the node.
                Mtl* m = m_scene.FindMaterial(l.words[1]);
                if (!m) return Fail(l, "unknown material '" + l.words[1] + "'");
                node->SetMtl(m);
            } else if (k == "hidden") {
                if (!Arity(l, 0)) return false;
                node->Hide(TRUE);
            } else if (k == "selected") {
                if (!Arity(l, 0)) return false;
                node->Select(true);
            } else if (k == "castshadows" || k == "rcvshadows") {
                long long v;
                if (!Arity(l, 1) || !Int(l, 1, v, 0, 1)) return false;
                if (k == "castshadows")
                    node->SetCastShadows((BOOL)v);
                else
                    node->SetRcvShadows((BOOL)v);
            } else if (k == "visibility") {
                if (!Arity(l, 1) || !Float(l, 1, f)) return false;
                node->SetVisibility(0, f);
            } else if (k == "userprop") {
                if (!Arity(l, 1)) return false;
                // Adds one line to the buffer per statement, so several build up the property text
                // in order. A property with blanks has to be quoted to count as one value.
                std::string buf = node->UserProps() + l.words[1] + "\r\n";
                node->SetUserPropBuffer(buf.c_str());
            } else if (k == "note") {
                TimeValue t;
                if (!Arity(l, 2) || !Frame(l, 1, t)) return false;
                // Kept as a pointer into the node's vector of tracks. It stays good because this
                // reader adds a single track per node; a second AddNoteTrack could move the tracks
                // and leave it dangling.
                if (!notes) notes = &node->AddNoteTrack();
                notes->AddKey(t, l.words[2].c_str());
            } else if (k == "appdata") {
                // appdata CLASSA CLASSB SUB HEXBYTES
                long long a, b, sub;
                if (!Arity(l, 4) || !Int(l, 1, a, 0, 0xffffffffLL) || !Int(l, 2, b, 0, 0xffffffffLL) ||
                    !Int(l, 3, sub, 0, 0xffffffffLL))
                    return false;
                const std::string& hex = l.words[4];
                // Checked in full before memory is taken, so the conversion below meets only pairs
                // of hex digits: 0aff gives the two bytes 0x0a and 0xff.
                if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    return Fail(l, "app data must be an even number of hex digits");
                size_t n = hex.size() / 2;
                // App data has to come from MAX_malloc, since the chunk takes the buffer over and
                // it is released with the matching MAX_free.
                auto* data = static_cast<unsigned char*>(MAX_malloc(n));
                for (size_t i = 0; i < n; ++i)
                    data[i] = (unsigned char)std::strtoul(hex.substr(i * 2, 2).c_str(), nullptr, 16);
                node->AddAppDataChunk(Class_ID((uint32_t)a, (uint32_t)b), APPDATA_SUPER_CLASS_ID, (uint32_t)sub,
                                      (uint32_t)n, data);
            } else {
                return Fail(l, "unknown node statement '" + k + "'");
            }
        }
        return Fail(head, "node '" + head.words[1] + "' has no 'end'");
    }
};

// ---- dump ----------------------------------------------------------------------

std::string G(double v) {
    // %g keeps six significant digits, so a float 0.1 prints as 0.1 without the noise of its
    // conversion to double, while values that differ beyond that look the same.
    return base::Format("%g", v);
}
std::string P(const Point3& p) {
    return G(p.x) + " " + G(p.y) + " " + G(p.z);
}
std::string Q(const std::string& s) {
    // Writes the escapes that SplitLines reads, so a text with line breaks stays on one line of
    // the dump.
    std::string o = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            o += '\\';
            o += c;
        } else if (c == '\n')
            o += "\\n";
        else if (c == '\r')
            o += "\\r";
        else if (c == '\t')
            o += "\\t";
        else
            o += c;
    }
    return o + "\"";
}
std::string Hex(uint32_t v) {
    return base::Format("0x%x", (unsigned)v);
}

void DumpMtl(std::ostringstream& o, Mtl* m, const std::string& indent) {
    // A null material is an empty entry of a multimaterial; printing it keeps the positions of the
    // entries after it visible.
    if (!m) {
        o << indent << "empty\n";
        return;
    }
    if (m->ClassID() == MULTI_CLASS_ID) {
        o << indent << "multimaterial " << Q(m->GetName()) << " " << m->NumSubMtls() << "\n";
        // Entries go two blanks deeper with each level, so nesting shows in the indent.
        for (int i = 0; i < m->NumSubMtls(); ++i) DumpMtl(o, m->GetSubMtl(i), indent + "  ");
        return;
    }
    o << indent << "material " << Q(m->GetName()) << " class " << Hex(m->ClassID().PartA()) << " "
      << Hex(m->ClassID().PartB()) << "\n";
    auto* s = dynamic_cast<StdMat*>(m);
    // Other material classes get the header line alone. The values below are taken at time 0.
    if (!s) return;
    Color a = s->GetAmbient(0), d = s->GetDiffuse(0), sp = s->GetSpecular(0);
    o << indent << "  ambient " << G(a.r) << " " << G(a.g) << " " << G(a.b) << "\n";
    o << indent << "  diffuse " << G(d.r) << " " << G(d.g) << " " << G(d.b) << "\n";
    o << indent << "  specular " << G(sp.r) << " " << G(sp.g) << " " << G(sp.b) << "\n";
    o << indent << "  shininess " << G(s->GetShininess(0)) << " shinestrength " << G(s->GetShinStr(0)) << " opacity "
      << G(s->GetOpacity(0)) << " selfillum " << G(s->GetSelfIllum(0)) << " shading " << s->GetShading()
      << (s->GetFaceMap() ? " facemap" : "") << (m->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED) ? " showmap" : "") << "\n";
    for (int i = 0; i < STD_NUM_MAPS; ++i) {
        Texmap* t = s->GetSubTexmap(i);
        if (!t) continue;
        o << indent << "  map " << i << (s->MapEnabled(i) ? " on" : " off") << " amount " << G(s->GetTexmapAmt(i, 0))
          << " class " << Hex(t->ClassID().PartA()) << " name " << Q(t->GetName());
        // A file name exists only for bitmaps; other textures show their class and name.
        if (auto* b = dynamic_cast<BitmapTex*>(t)) o << " file " << Q(b->GetMapName());
        o << "\n";
    }
}

void DumpObject(std::ostringstream& o, Object* obj, INode* node) {
    if (!obj) {
        o << "  object none\n";
        return;
    }
    o << "  object super " << Hex(obj->SuperClassID()) << " class " << Hex(obj->ClassID().PartA()) << " "
      << Hex(obj->ClassID().PartB()) << "\n";
    // Prints the modifiers of this layer, then calls itself for the object beneath, so the base
    // object comes last.
    if (auto* d = dynamic_cast<IDerivedObject*>(obj)) {
        for (int i = 0; i < d->NumModifiers(); ++i) {
            Modifier* m = d->GetModifier(i);
            o << "  modifier " << i << " class " << Hex(m->ClassID().PartA()) << " " << Hex(m->ClassID().PartB())
              << "\n";
            // The skin is asked for by interface and not by class; a modifier without it gives
            // null and prints just its class.
            if (auto* sk = static_cast<ISkin*>(m->GetInterface(I_SKIN))) {
                for (int b = 0; b < sk->GetNumBones(); ++b)
                    o << "    bone " << b << " " << Q(sk->GetBone(b) ? sk->GetBone(b)->GetName() : "") << "\n";
                ISkinContextData* ctx = sk->GetContextInterface(node);
                // The context can be null, and the test in the loop condition then leaves the
                // points out. Bones are printed as indexes into the "bone" lines above: "0:0.7" is
                // bone 0 with weight 0.7.
                for (int v = 0; ctx && v < ctx->GetNumPoints(); ++v) {
                    o << "    point " << v;
                    for (int j = 0; j < ctx->GetNumAssignedBones(v); ++j)
                        o << " " << ctx->GetAssignedBone(v, j) << ":" << G(ctx->GetBoneWeight(v, j));
                    o << "\n";
                }
            }
            if (auto* phy = dynamic_cast<PhysiqueModifier*>(m)) {
                for (size_t v = 0; v < phy->vertices.size(); ++v) {
                    o << "    vertex " << v;
                    for (const auto& link : phy->vertices[v])
                        o << " " << Q(link.node ? link.node->GetName() : "") << ":" << G(link.weight);
                    o << "\n";
                }
            }
        }
        // The node is passed down unchanged because skin weights are looked up per node, also in
        // deeper layers.
        DumpObject(o, d->GetObjRef(), node);
        return;
    }
    if (auto* tri = dynamic_cast<TriObject*>(obj)) {
        Mesh& m = tri->GetMesh();
        o << "  mesh verts " << m.getNumVerts() << " faces " << m.getNumFaces() << " tverts " << m.getNumTVerts()
          << " tvfaces " << m.getNumTVFaces() << "\n";
        for (auto& v : m.verts) o << "    v " << P(v) << "\n";
        for (auto& t : m.tVerts) o << "    tv " << P(t) << "\n";
        for (auto& f : m.faces)
            o << "    f " << f.v[0] << " " << f.v[1] << " " << f.v[2] << " smooth " << f.smGroup << " mtl "
              << f.getMatID() << " edges " << f.getEdgeVis(0) << f.getEdgeVis(1) << f.getEdgeVis(2) << "\n";
        for (auto& f : m.tvFace) o << "    tf " << f.t[0] << " " << f.t[1] << " " << f.t[2] << "\n";
    }
    // Separate from the mesh and light branches, so an object with a parameter block prints it in
    // addition. Parameters are read as floats at time 0.
    if (IParamBlock2* pb = obj->GetParamBlock(0)) {
        o << "  params";
        for (int i = 0; i < pb->NumParams(); ++i) o << " " << i << ":" << G(pb->GetFloat(i, 0));
        o << "\n";
    }
    if (auto* light = dynamic_cast<LightObject*>(obj)) {
        LightState ls;
        Interval v;
        // Prints the state the light evaluates to at time 0, not the settings as they were
        // written.
        light->EvalLightState(0, v, &ls);
        o << "  light color " << G(ls.color.r) << " " << G(ls.color.g) << " " << G(ls.color.b) << " intensity "
          << G(ls.intens) << " hotspot " << G(ls.hotsize) << " falloff " << G(ls.fallsize) << " atten "
          << G(ls.attenStart) << " " << G(ls.attenEnd) << " shape " << ls.shape << " aspect " << G(ls.aspect) << "\n";
    }
}

}  // namespace

bool LoadSceneText(const std::string& text, const std::string& sourceName, HostScene& scene, std::string& error) {
    std::vector<Line> lines;
    int bad = 0;
    // Splitting is finished before the Reader starts, so an unclosed quote anywhere leaves the
    // scene untouched. A failure in the Reader does not: earlier statements stay in effect. The
    // scene is not reset first either, so loading adds to what is there.
    if (!SplitLines(text, lines, bad)) {
        error = sourceName + ":" + std::to_string(bad) + ": unclosed quote";
        return false;
    }
    Reader r(lines, sourceName, scene);
    return r.Run(error);
}

bool LoadSceneFile(const std::string& path, HostScene& scene, std::string& error, bool* notAFile) {
    std::string text;
    base::ReadResult read = base::ReadWholeFile(path, text);
    // Set whether or not the load succeeds, so the caller can tell this case from the other
    // errors. The pointer may be null.
    if (notAFile) *notAFile = read.status == base::ReadStatus::NotAFile;
    // This case gets its own message with the path; other read failures pass on the reader's text.
    if (read.status == base::ReadStatus::CannotOpen) {
        error = "cannot open scene file " + path;
        return false;
    }
    if (!read) {
        error = read.error;
        return false;
    }
    // The path doubles as the source name at the front of parse messages.
    return LoadSceneText(text, path, scene, error);
}

std::string DumpScene(HostScene& scene) {
    std::ostringstream o;
    Interval r = scene.AnimRange();
    o << "scene ticksperframe " << scene.TicksPerFrame() << " framerate " << scene.FrameRate() << " range " << r.Start()
      << " " << r.End() << " time " << scene.Time() << "\n";
    for (Mtl* m : scene.Materials()) DumpMtl(o, m, "");
    for (HostNode* n : scene.Nodes()) {
        INode* p = n->GetParentNode();
        // The root is not listed as a node, so a node directly under it shows an empty parent
        // name.
        o << "node " << Q(n->GetName()) << " parent " << Q(p && !p->IsRootNode() ? p->GetName() : "") << "\n";
        o << "  flags hidden " << n->IsHidden() << " selected " << n->Selected() << " castshadows " << n->CastShadows()
          << " rcvshadows " << n->RcvShadows() << " visibility " << G(n->GetVisibility(0)) << "\n";
        // Bone settings, offset, material and user properties are printed only where they are set,
        // which keeps the entries of plain nodes short.
        if (n->GetBoneNodeOnOff() || n->GetBoneFreezeLen())
            o << "  bone on " << n->GetBoneNodeOnOff() << " freezelen " << n->GetBoneFreezeLen() << " scaletype "
              << n->GetBoneScaleType() << " vis " << n->GetBoneVis() << "\n";
        DumpObject(o, n->GetObjectRef(), n);
        if (n->GetMtl()) o << "  material " << Q(n->GetMtl()->GetName()) << "\n";
        Matrix3 off = n->ObjectOffset();
        if (!(off == Matrix3(1)))
            o << "  offset " << P(off[0]) << " " << P(off[1]) << " " << P(off[2]) << " " << P(off[3]) << "\n";
        // Times are in ticks, and both kinds of key are printed as the four rows of their matrix.
        for (auto& k : n->Keys())
            o << "  key " << k.t << " " << P(k.m[0]) << " " << P(k.m[1]) << " " << P(k.m[2]) << " " << P(k.m[3])
              << "\n";
        if (!n->UserProps().empty()) o << "  userprops " << Q(n->UserProps()) << "\n";
        for (int t = 0; t < n->NumNoteTracks(); ++t) {
            NoteTrack* nt = n->GetNoteTrack(t);
            for (int i = 0; i < nt->NumKeys(); ++i)
                o << "  note " << t << " " << nt->GetKeyTime(i) << " " << Q(nt->GetKeyText(i)) << "\n";
        }
        for (auto& c : n->AppData()) {
            o << "  appdata " << Hex(c.classID.PartA()) << " " << Hex(c.classID.PartB()) << " " << Hex(c.superClassID)
              << " " << c.subID << " ";
            // Read as unsigned bytes so that values from 0x80 up do not print with a sign
            // extension; %02x keeps two digits per byte, as in the hex word "appdata" takes.
            const auto* b = static_cast<const unsigned char*>(c.data);
            for (uint32_t i = 0; i < c.length; ++i) o << base::Format("%02x", b[i]);
            o << "\n";
        }
    }
    return o.str();
}
