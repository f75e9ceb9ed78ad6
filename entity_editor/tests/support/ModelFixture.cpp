/*
 * Turns small descriptions of a model or skeleton into the bytes of a binary file, and a list of
 * paths into an animation text file. Both binary builders append through one writer, put zeros
 * where an offset is not yet known and patch them once the target position is reached. The Make
 * functions supply the descriptions, with AddBox and LinkBoneChildren filling in geometry and
 * child lists. The soldier's model, skeleton and animation list share bone numbers and frame
 * ranges that nothing here checks, so changing one can mean changing the others.
 */
#include "ModelFixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Writes numbers low byte first by shifting, so the output does not depend on the machine's byte
// order. Callers note Tell before writing a placeholder and hand that position to PatchS32 later.
class CByteWriter {
  public:
    std::vector<unsigned char> m_bytes;

    std::size_t Tell() const { return m_bytes.size(); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void S32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U16(std::uint16_t v) {
        m_bytes.push_back(static_cast<unsigned char>(v));
        m_bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    // Keeps the low 24 bits, so a value above 16777215 would lose its top byte.
    void U24(std::uint32_t v) {
        for (int i = 0; i < 3; ++i) m_bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void F32(float f) {
        // Copies the bit pattern, where a cast would convert the value to a whole number.
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        U32(u);
    }
    // Takes 64 bytes whatever the length: at most 63 characters, then zeros. The field therefore
    // ends in a zero, and what follows it stays at a fixed distance.
    void Name(const std::string& s) {
        for (std::size_t i = 0; i < 64; ++i)
            m_bytes.push_back(i < s.size() && i < 63 ? static_cast<unsigned char>(s[i]) : 0);
    }
    void Raw(const char* s, std::size_t n) { m_bytes.insert(m_bytes.end(), s, s + n); }
    // The four bytes at this position must already be written, because indexing a vector neither
    // checks nor grows it.
    void PatchS32(std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + static_cast<std::size_t>(i)] =
                static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
    }
};

// Stores c in steps of 1/16383 counted from -2: 0 becomes 32766 and 1 becomes 49149. Clamping
// keeps the cast from wrapping a value that is out of range.
std::uint16_t QuatValue(float c) {
    long v = std::lround((c + 2.0f) * 16383.0f);
    return static_cast<std::uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

// Stores t in steps of 1/64 counted from -512: 0 becomes 32768 and 0.5 becomes 32800. The largest
// result, 65535, stands for just under 512.
std::uint16_t TransValue(float t) {
    long v = std::lround((t + 512.0f) * 64.0f);
    return static_cast<std::uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

}  // namespace

std::vector<unsigned char> BuildModelFile(const SFixtureModel& model) {
    CByteWriter w;
    const int surfaceCount = static_cast<int>(model.surfaces.size());
    w.Raw("2XMQ", 4);
    w.S32(model.version);
    w.Name(model.modelName);
    w.Name(model.skeletonName);
    w.U32(0);
    w.U32(0);
    w.S32(model.lodCount);
    std::size_t lodOffsetAt = w.Tell();
    w.S32(0);
    w.S32(surfaceCount);
    w.U32(0);
    w.U32(0);
    std::size_t tableAt = w.Tell();  // 0xA4
    for (int i = 0; i < surfaceCount; ++i) w.S32(0);
    for (int i = 0; i < surfaceCount; ++i) {
        const SFixtureSurface& s = model.surfaces[static_cast<std::size_t>(i)];
        // Counted from the start of the table, not of the file. The soldier's table takes 20
        // bytes, so body is at 20; its record is 144 bytes plus 12 for three children, which puts
        // head at 176.
        w.PatchS32(tableAt + 4 * static_cast<std::size_t>(i), static_cast<std::int32_t>(w.Tell() - tableAt));
        w.Name(s.name);
        w.U32(s.flags);
        w.Name(s.shader);
        w.S32(i);
        w.S32(s.parent);
        w.S32(static_cast<std::int32_t>(s.children.size()));
        for (int c : s.children) w.S32(c);
    }
    // This offset counts from the start of the file, unlike those in the surface table.
    w.PatchS32(lodOffsetAt, static_cast<std::int32_t>(w.Tell()));
    for (int l = 0; l < model.lodCount; ++l) {
        std::size_t lodStart = w.Tell();
        // Holds the distance to the next level, patched at the end of the loop body. The last
        // level keeps the 0.
        w.S32(0);
        std::size_t surfTable = w.Tell();
        for (int i = 0; i < surfaceCount; ++i) w.S32(0);
        for (int i = 0; i < surfaceCount; ++i) {
            const SFixtureSurface& s = model.surfaces[static_cast<std::size_t>(i)];
            std::size_t start = w.Tell();
            w.PatchS32(surfTable + 4 * static_cast<std::size_t>(i), static_cast<std::int32_t>(start - surfTable));
            const std::int32_t vertexCount = static_cast<std::int32_t>(s.positions.size());
            // Rounds down, so one or two leftover indexes are not written.
            const std::int32_t triangleCount = static_cast<std::int32_t>(s.triangles.size() / 3);
            const std::int32_t boneRefCount = static_cast<std::int32_t>(s.boneRefs.size());
            // Size of the ten 4-byte fields written below. The offsets are worked out before the
            // data exists, so they must follow the order of the writes: a box with 12 triangles
            // and 8 vertices has its triangles at 40, vertices at 40 + 144 = 184 and bone
            // references at 184 + 320 = 504.
            const std::int32_t headerSize = 40;
            const std::int32_t triOffset = headerSize;
            const std::int32_t vertOffset = triOffset + triangleCount * 12;
            // The 40 bytes are 32 for normal, position and two bone words, plus 8 for the texture
            // pair, which goes in a separate block after the last vertex.
            const std::int32_t boneOffset = vertOffset + vertexCount * 40;
            w.S32(0x51);  // identifier
            w.S32(i);
            w.U32(0);
            w.S32(vertexCount);
            w.S32(vertOffset);
            w.S32(triangleCount);
            w.S32(triOffset);
            w.S32(boneRefCount);
            w.S32(boneOffset);
            w.U32(0);
            for (int t = 0; t < triangleCount * 3; ++t) w.S32(s.triangles[static_cast<std::size_t>(t)]);
            for (const auto& p : s.positions) {
                // The normal is the direction from the model's origin to the vertex. A vertex at
                // the origin gets a zero normal instead of a division by zero.
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                float k = len > 0 ? 1.0f / len : 0.0f;
                w.F32(p[0] * k);
                w.F32(p[1] * k);
                w.F32(p[2] * k);
                w.F32(p[0]);
                w.F32(p[1]);
                w.F32(p[2]);
                w.U32(s.boneWord);
                w.U32(0xFFu);  // first weight byte full
            }
            for (const auto& p : s.positions) {
                w.F32(p[0] * 0.01f + 0.5f);
                w.F32(p[2] * 0.01f + 0.5f);
            }
            for (int b : s.boneRefs) w.S32(b);
        }
        if (l + 1 < model.lodCount) w.PatchS32(lodStart, static_cast<std::int32_t>(w.Tell() - lodStart));
    }
    return w.m_bytes;
}

std::vector<unsigned char> BuildSkeletonFile(const SFixtureSkeleton& sk) {
    CByteWriter w;
    const int boneCount = static_cast<int>(sk.bones.size());
    w.Raw("2XAQ", 4);
    w.S32(sk.version);
    w.Name(sk.name);
    w.F32(sk.scale);
    w.S32(sk.frameCount);
    std::size_t frameOffsetAt = w.Tell();
    w.S32(0);
    w.S32(boneCount);
    std::size_t poolOffsetAt = w.Tell();
    w.S32(0);
    w.U32(0);
    std::size_t poolEndAt = w.Tell();
    w.S32(0);
    std::size_t tableAt = w.Tell();  // 0x64
    for (int i = 0; i < boneCount; ++i) w.S32(0);
    for (int i = 0; i < boneCount; ++i) {
        const SFixtureBone& b = sk.bones[static_cast<std::size_t>(i)];
        // Counted from the table, as in the model file, while the frame, pool and pool end offsets
        // count from the start of the file. A bone takes 172 bytes plus 4 for each child.
        w.PatchS32(tableAt + 4 * static_cast<std::size_t>(i), static_cast<std::int32_t>(w.Tell() - tableAt));
        w.Name(b.name);
        w.U32(b.flags);
        w.S32(b.parent);
        // Three rows of four, with no rotation or offset. It is written twice because the record
        // holds two such matrices.
        static const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        for (float f : identity) w.F32(f);
        for (float f : identity) w.F32(f);
        w.S32(static_cast<std::int32_t>(b.children.size()));
        for (int c : b.children) w.S32(c);
    }
    w.PatchS32(frameOffsetAt, static_cast<std::int32_t>(w.Tell()));
    // At least 1, so that the remainder below never divides by zero.
    const std::size_t poolSize = sk.poses.empty() ? 1 : sk.poses.size();
    for (int f = 0; f < sk.frameCount; ++f) {
        for (int b = 0; b < boneCount; ++b) {
            std::size_t k =
                static_cast<std::size_t>(f) * static_cast<std::size_t>(boneCount) + static_cast<std::size_t>(b);
            // Chosen entry by entry, so a framePoses list that is too short is filled up from the
            // entry number. With 12 bones and 60 poses, frame 1, bone 2 is entry 14 and gets pose
            // 14.
            std::uint32_t index =
                k < sk.framePoses.size() ? sk.framePoses[k] : static_cast<std::uint32_t>(k % poolSize);
            w.U24(index);
        }
    }
    w.PatchS32(poolOffsetAt, static_cast<std::int32_t>(w.Tell()));
    // Each pose takes 14 bytes, so the soldier's 60 take 840. The end offset patched afterwards is
    // also the file's length.
    for (const SFixturePose& p : sk.poses) {
        w.U16(QuatValue(p.w));
        w.U16(QuatValue(p.x));
        w.U16(QuatValue(p.y));
        w.U16(QuatValue(p.z));
        w.U16(TransValue(p.tx));
        w.U16(TransValue(p.ty));
        w.U16(TransValue(p.tz));
    }
    w.PatchS32(poolEndAt, static_cast<std::int32_t>(w.Tell()));
    return w.m_bytes;
}

std::string BuildAnimationList(const std::vector<std::string>& paths) {
    std::string text;
    int first = 0;
    for (const std::string& p : paths) {
        // Each path gets 12 frames with the last one included: 0 to 11, then 12 to 23. These
        // ranges must agree with the 12-frame blocks in MakeSoldierSkeleton.
        text += "\"" + p + "\"\r\n{\r\n    frames " + std::to_string(first) + " " + std::to_string(first + 11) +
                "\r\n    options { loop 1 }\r\n}\r\n";
        first += 12;
    }
    return text;
}

void LinkBoneChildren(std::vector<SFixtureBone>& bones) {
    // Clearing first lets the function run again without listing a child twice.
    for (SFixtureBone& b : bones) b.children.clear();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        int p = bones[i].parent;
        // Roots with parent -1 and parents outside the list are passed over. Children end up in
        // rising order.
        if (p >= 0 && static_cast<std::size_t>(p) < bones.size())
            bones[static_cast<std::size_t>(p)].children.push_back(static_cast<int>(i));
    }
}

void AddBox(SFixtureSurface& s, float x0, float y0, float z0, float x1, float y1, float z1) {
    // Indexes start after the vertices already there, so one surface can hold several boxes.
    int base = static_cast<int>(s.positions.size());
    // Bits 0, 1 and 2 of the corner number choose the far x, y and z, so corner 5 is (x1, y0, z1).
    for (int i = 0; i < 8; ++i) s.positions.push_back({(i & 1) ? x1 : x0, (i & 2) ? y1 : y0, (i & 4) ? z1 : z0});
    // Two triangles a side, wound counter-clockwise seen from outside as long as each first
    // coordinate is below its second. Swapping two indexes would turn a triangle inwards.
    static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces) {
        for (int k : f) s.triangles.push_back(base + k);
    }
}

// With no surfaces the header ends at byte 164, so 1000 levels make a file of 4164 bytes.
SFixtureModel MakeManyLodModel(int lodCount) {
    SFixtureModel m;
    m.modelName = "levels";
    m.skeletonName = "levels";
    m.lodCount = lodCount;
    return m;
}

SFixtureModel MakeSoldierModel() {
    SFixtureModel m;
    m.modelName = "soldier";
    m.skeletonName = "models/soldier/soldier";
    m.version = 6;
    m.surfaces.resize(5);
    const char* names[5] = {"body", "head", "helmet", "arms", "legs"};
    const int parents[5] = {-1, 0, 1, 0, 0};
    for (int i = 0; i < 5; ++i) {
        m.surfaces[static_cast<std::size_t>(i)].name = names[i];
        m.surfaces[static_cast<std::size_t>(i)].shader = std::string("models/soldier/") + names[i];
        m.surfaces[static_cast<std::size_t>(i)].parent = parents[i];
    }
    // Written by hand to mirror the parents above, as LinkBoneChildren handles bones only. Change
    // both together.
    m.surfaces[0].children = {1, 3, 4};
    m.surfaces[1].children = {2};
    AddBox(m.surfaces[0], -10, -6, 30, 10, 6, 56);  // torso
    AddBox(m.surfaces[1], -5, -5, 56, 5, 5, 66);    // head
    AddBox(m.surfaces[2], -6, -6, 64, 6, 6, 70);    // helmet
    AddBox(m.surfaces[3], -22, -4, 36, 22, 4, 54);  // arms
    AddBox(m.surfaces[4], -9, -5, 0, 9, 5, 30);     // legs
    // These are bone positions in MakeSoldierSkeleton: 3 is head, 4 to 7 are the arms and 8 to 11
    // the legs. Reordering the bones there means renumbering here.
    const std::vector<int> refs[5] = {{0, 1, 2}, {3}, {3}, {4, 5, 6, 7}, {8, 9, 10, 11}};
    for (int i = 0; i < 5; ++i) {
        m.surfaces[static_cast<std::size_t>(i)].boneRefs = refs[i];
        m.surfaces[static_cast<std::size_t>(i)].boneWord = 0;  // one weight, slot 0
    }
    return m;
}

SFixtureSkeleton MakeSoldierSkeleton() {
    SFixtureSkeleton sk;
    sk.name = "soldier";
    sk.version = 3;
    sk.scale = 1.0f;
    const char* names[12] = {"pelvis",     "spine",     "neck",    "head",   "l_upperarm", "l_forearm",
                             "r_upperarm", "r_forearm", "l_thigh", "l_calf", "r_thigh",    "r_calf"};
    const int parents[12] = {-1, 0, 1, 2, 2, 4, 2, 6, 0, 8, 0, 10};
    for (int i = 0; i < 12; ++i) {
        SFixtureBone b;
        b.name = names[i];
        b.parent = parents[i];
        sk.bones.push_back(b);
    }
    LinkBoneChildren(sk.bones);
    // 60 frames: 12 for each of the five animations.
    sk.frameCount = 60;
    for (int f = 0; f < 60; ++f) {
        // The angle restarts with each animation and climbs from 0 to 0.55. Its cosine and sine
        // form a unit quaternion that turns by twice the angle about z.
        float angle = static_cast<float>(f % 12) * 0.05f;
        SFixturePose p;
        p.w = std::cos(angle);
        p.z = std::sin(angle);
        // Whole-number division gives the animation's number, so the height is 0 for idle and 2.0
        // for die. Frame 30 has angle 0.3 and height 1.0.
        p.tz = static_cast<float>(f / 12) * 0.5f;
        sk.poses.push_back(p);
    }
    for (int f = 0; f < 60; ++f) {
        // Bone 0 uses the frame's own pose and the others reuse the first 12, whose height is 0.
        // In frame 30 the pelvis gets pose 30 and the rest pose 6, so the height is applied at the
        // root alone.
        for (int b = 0; b < 12; ++b) sk.framePoses.push_back(static_cast<std::uint32_t>(b == 0 ? f : f % 12));
    }
    return sk;
}

std::vector<std::string> SoldierAnimationPaths() {
    // The order decides the frame ranges in BuildAnimationList: idle comes first with 0 to 11, and
    // die comes last with 48 to 59.
    return {"models/soldier/anims/idle.anm", "models/soldier/anims/walk.anm", "models/soldier/anims/run.anm",
            "models/soldier/anims/attack.anm", "models/soldier/anims/die.anm"};
}
