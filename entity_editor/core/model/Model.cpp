/*
 * Loads a model with its skeleton and animation names, then answers questions about poses and
 * bounds. The constructor does the reading: ReadModel takes the model file and calls ReadSkeleton,
 * which reads the animation list before bones, frames and poses. Binary data goes through a
 * CByteCursor, which stays bad after its first failed read and then yields zeros, so several reads
 * can share one check. Each file has its own CBudget, charged before records and arrays are
 * allocated. A failure ends the current reader but keeps what was loaded, so the queries check
 * their indexes against a possibly partial model.
 */
#include "Model.h"

#include "ByteCursor.h"
#include "PathName.h"
#include "TextCompare.h"
#include "TokenizerOwnership.h"
#include "TokenizerReports.h"
#include "WholeFile.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr std::size_t kNameSize = 64;
// Where the model file keeps its level-of-detail header and its surface
// hierarchy table, and the skeleton file its bone table.
constexpr long long kLodHeaderAt = 0x90;
// Record offsets in this table count from the table's own start, not from the start of the file;
// the bone table works the same way.
constexpr long long kHierarchyTableAt = 0xA4;
constexpr long long kBoneTableAt = 0x64;
// Sizes in the files: a triangle, a vertex with its texture coordinate, a
// pose-pool entry.
constexpr std::size_t kTriangleFileSize = 12;
// 32 bytes of normal, position, bone word and weights, plus 8 bytes of texture coordinate. The two
// parts are stored in separate runs.
constexpr std::size_t kVertexFileSize = 40;
// Seven 16-bit values: four for the rotation and three for the translation.
constexpr long long kPoseFileSize = 14;
constexpr int kSymOpen = TK_USER;
constexpr int kSymClose = TK_USER + 1;
// Animation lists: bare words may hold dots and slashes, quoted texts are
// taken as they are and give the typed reads their values.
constexpr uint32_t kFramesFlags = TKF_IGNORE_CASE | TKF_DOT_IDENTIFIERS | TKF_SLASH_IDENTIFIERS | TKF_KEYWORD_STRINGS |
                                  TKF_QUOTED_VALUES | TKF_NO_ESCAPES;

const KeywordEntry kFramesSymbols[] = {
    {"{", kSymOpen},
    {"}", kSymClose},
    {"", -1},
};

// Compares the first four bytes without regard to case; a shorter file never matches.
bool MagicMatches(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 4) return false;
    return base::EqualsNoCase(std::string_view(reinterpret_cast<const char*>(bytes.data()), 4), "2XMQ");
}

// Limits what a file may make the reader allocate to a few times its size,
// so that records that share data or repeat cannot multiply memory. Every
// heap block is charged with what it holds and the allocator's bookkeeping,
// before it is made; what was charged is added to the model's figure.
class CBudget {
  public:
    // A 1000-byte file may take 4 * 1000 + 4096 = 8096 bytes. The charged total is kept by
    // reference and so adds up over the files of one model.
    CBudget(std::size_t fileSize, std::size_t& charged)
        : m_left(static_cast<unsigned long long>(fileSize) * kBudgetPerFileByte + kBudgetSlack), m_charged(charged) {}

    // One record of the given size.
    bool TakeRecord(std::size_t size) { return Take(size + CModel::kHeapBlockOverhead); }
    // An array of count items (no block when there are none).
    bool TakeArray(long long count, std::size_t itemSize) {
        if (count < 0) return false;
        if (count == 0) return true;
        // Dividing instead of multiplying keeps a huge count from overflowing the product below.
        if (static_cast<unsigned long long>(count) > m_left / (itemSize ? itemSize : 1)) return false;
        return Take(static_cast<unsigned long long>(count) * itemSize + CModel::kHeapBlockOverhead);
    }
    // A name kept in a record: its own block when it is too long to be kept
    // in the string itself.
    bool TakeText(const std::string& text) {
        // The capacity of an empty string is what the library stores without a heap block.
        static const std::size_t inPlace = std::string().capacity();
        return text.size() <= inPlace || Take(text.size() + 1 + CModel::kHeapBlockOverhead);
    }

  private:
    // A 14-byte pose entry becomes twelve floats, 48 bytes or about 3.4 times its size, so a much
    // smaller factor would refuse good files.
    static constexpr unsigned long long kBudgetPerFileByte = 4;
    // Lets tiny files pay for the fixed block overhead of their few records.
    static constexpr unsigned long long kBudgetSlack = 4096;

    // A refused request charges nothing, so the remaining budget stays exact.
    bool Take(unsigned long long bytes) {
        if (bytes > m_left) return false;
        m_left -= bytes;
        m_charged += static_cast<std::size_t>(bytes);
        return true;
    }

    unsigned long long m_left;
    std::size_t& m_charged;
};

void ReadFloats(CByteCursor& c, float* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = c.F32();
}

// Moves to record i of an offset table whose offsets count from the table's
// start; false when the record does not lie in the file.
bool SeekTableRecord(CByteCursor& c, long long table, std::int32_t i) {
    // The results of the first two steps need no check: a failure leaves the cursor bad, and the
    // last Seek then returns false.
    c.Seek(table + 4LL * i);
    std::int32_t offset = c.S32();
    return c.Seek(table + offset);
}

// Reads a count and that many indexes; false (nothing stored) when they do
// not lie in the file or the budget.
bool ReadIndexList(CByteCursor& c, CBudget& budget, std::vector<std::int32_t>& out) {
    std::int32_t count = c.S32();
    // Has refuses a negative count, so the conversion to size_t below is sound.
    if (!c.Ok() || !c.Has(count, 4) || !budget.TakeArray(count, sizeof(std::int32_t))) return false;
    out.resize(static_cast<std::size_t>(count));
    for (std::int32_t& k : out) k = c.S32();
    return true;
}

// Reads a fixed-size name field and charges the name.
bool ReadName(CByteCursor& c, CBudget& budget, std::string& name) {
    // The cursor moves past the whole 64-byte field however short the name is.
    name = c.Name(kNameSize);
    return c.Ok() && budget.TakeText(name);
}

}  // namespace

void CVector3::MergeMin(const CVector3& o) {
    for (int i = 0; i < 3; ++i) {
        if (o.m_v[i] < m_v[i]) m_v[i] = o.m_v[i];
    }
}

void CVector3::MergeMax(const CVector3& o) {
    for (int i = 0; i < 3; ++i) {
        if (o.m_v[i] > m_v[i]) m_v[i] = o.m_v[i];
    }
}

// Each weight has 10 bits: the low 8 in weights[i], the top 2 in boneWord from bit 20 + 2 * i. For
// i = 1, boneWord 0x00400000 gives 0x100; with weights[1] = 0x80 that is 384 / 1023, about 0.375.
// An index outside 0..3 gives 0.
float SModelVertex::GetWeight(int i) const {
    if (i < 0 || i > 3) return 0.0f;
    std::uint32_t high = (boneWord >> (12 + 2 * i)) & 0x300;
    return static_cast<float>(high | weights[i]) * (1.0f / 1023.0f);
}

// Expands one 14-byte pool entry into a 3x4 matrix. The caller must make sure that 14 bytes are
// readable.
CModelPose DecodePose(const unsigned char* e) {
    auto value = [e](int i) { return static_cast<unsigned>(e[2 * i] | (e[2 * i + 1] << 8)); };
    const float q = 1.0f / 16383.0f;
    // Maps the raw value to about -2..2: 32766 gives 0 and 49149 gives 1. The matrix formula below
    // expects a unit quaternion, and nothing here normalizes it.
    float w = static_cast<float>(value(0)) * q - 2.0f;
    float x = static_cast<float>(value(1)) * q - 2.0f;
    float y = static_cast<float>(value(2)) * q - 2.0f;
    float z = static_cast<float>(value(3)) * q - 2.0f;
    CModelPose p;
    p.m[0][0] = 1 - 2 * (y * y + z * z);
    p.m[0][1] = 2 * (x * y - w * z);
    p.m[0][2] = 2 * (x * z + w * y);
    p.m[1][0] = 2 * (x * y + w * z);
    p.m[1][1] = 1 - 2 * (x * x + z * z);
    p.m[1][2] = 2 * (y * z - w * x);
    p.m[2][0] = 2 * (x * z - w * y);
    p.m[2][1] = 2 * (y * z + w * x);
    p.m[2][2] = 1 - 2 * (x * x + y * y);
    // Steps of 1/64 with an offset of 512: raw 32768 is 0 and 32832 is 1.
    p.m[0][3] = static_cast<float>(value(4)) * 0.015625f - 512.0f;
    p.m[1][3] = static_cast<float>(value(5)) * 0.015625f - 512.0f;
    p.m[2][3] = static_cast<float>(value(6)) * 0.015625f - 512.0f;
    return p;
}

// Reads everything at once. Errors go to the message sink and not to the caller, so a constructed
// model may be empty or partial.
CModel::CModel(const char* directory, const char* fileName, CMessageSink* messages) : m_messages(messages) {
    if (directory) m_directory = directory;
    m_fileName = fileName ? fileName : "";
    std::string ext = base::Extension(m_fileName);
    if (base::EqualsNoCase(ext, ".md3")) return;
    if (!base::EqualsNoCase(ext, ".qmx")) {
        Show("Unsupported model format");
        return;
    }
    ReadModel();
}

CModel::~CModel() = default;

void CModel::Show(const std::string& message) {
    ShowMessage(m_messages, message);
}

// Shows only the first damage message for the whole model: after a damaged skeleton, a damaged
// model file adds no second one.
void CModel::Damaged(const std::string& message) {
    if (!m_damaged) Show(message);
    m_damaged = true;
}

void CModel::ReadModel() {
    std::string path = m_directory ? *m_directory + "/" + m_fileName : m_fileName;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    std::vector<unsigned char> bytes;
    if (!base::ReadWholeFile(base::NativePath(path), bytes)) {
        Show(path + " not found.");
        return;
    }
    if (!MagicMatches(bytes)) {
        Show("Unknown QXM model file format");
        return;
    }
    const std::string damaged = path + " is truncated or damaged.";
    CByteCursor c(bytes.data(), bytes.size());
    CBudget budget(bytes.size(), m_chargedBytes);
    // Steps over the four magic bytes just checked.
    c.Seek(4);
    m_modelVersion = c.S32();
    m_modelName = c.Name(kNameSize);
    std::string skeletonName = c.Name(kNameSize);
    if (!c.Ok()) {
        Damaged(damaged);
        return;
    }
    // A missing or damaged skeleton does not stop the surfaces from being read.
    ReadSkeleton(skeletonName);

    c.Seek(kLodHeaderAt);
    std::int32_t lodCount = c.S32();
    std::int32_t lodOffset = c.S32();
    std::int32_t surfaceCount = c.S32();
    // Checks that the whole offset table fits before the loop allocates its first record.
    if (!c.Ok() || lodCount < 0 || surfaceCount < 0 || !c.Seek(kHierarchyTableAt) || !c.Has(surfaceCount, 4)) {
        Damaged(damaged);
        return;
    }

    // Surface hierarchy.
    for (std::int32_t i = 0; i < surfaceCount; ++i) {
        if (!SeekTableRecord(c, kHierarchyTableAt, i) || !budget.TakeRecord(sizeof(CModelSurfaceInfo))) {
            Damaged(damaged);
            return;
        }
        auto* info = new CModelSurfaceInfo;
        std::string name, shader;
        bool ok = ReadName(c, budget, name);
        if (ok) info->SetName(name);
        info->flags = c.U32();
        ok = ok && ReadName(c, budget, shader);
        if (ok && !shader.empty()) info->shaderName = shader;
        info->shaderIndex = c.S32();
        info->parentIndex = c.S32();
        ok = ok && ReadIndexList(c, budget, info->children);
        // Appended before the check, so the pointer is not lost when the read failed; the list may
        // then end with a partly filled record.
        m_surfaces.Append(info);
        if (!ok) {
            Damaged(damaged);
            return;
        }
    }

    // Levels of detail.
    long long lodStart = lodOffset;
    for (std::int32_t l = 0; l < lodCount; ++l) {
        if (!c.Seek(lodStart) || !budget.TakeRecord(sizeof(CModelLOD))) {
            Damaged(damaged);
            return;
        }
        // Distance from this level's start to the next one. It is used only when another level
        // follows.
        std::int32_t nextOffset = c.S32();
        long long tableStart = lodStart + 4;
        // The cursor now stands at tableStart, so this covers the table of surface offsets.
        if (!c.Ok() || !c.Has(surfaceCount, 4)) {
            Damaged(damaged);
            return;
        }
        auto* lod = new CModelLOD;
        m_lods.Append(lod);
        for (std::int32_t s = 0; s < surfaceCount; ++s) {
            c.Seek(tableStart + 4LL * s);
            // Surface offsets count from tableStart, four bytes past the start of the level.
            long long start = tableStart + c.S32();
            if (!c.Seek(start) || !budget.TakeRecord(sizeof(CModelSurface))) {
                Damaged(damaged);
                return;
            }
            auto* surface = new CModelSurface;
            lod->surfaces.Append(surface);
            surface->identifier = c.S32();
            surface->surfaceIndex = c.S32();
            // Read only to step over the field.
            c.U32();
            std::int32_t vertexCount = c.S32();
            std::int32_t vertexOffset = c.S32();
            std::int32_t triangleCount = c.S32();
            std::int32_t triangleOffset = c.S32();
            std::int32_t boneRefCount = c.S32();
            std::int32_t boneRefOffset = c.S32();
            bool ok = c.Ok();
            // Check every array against the file before allocating.
            ok = ok && c.Seek(start + triangleOffset) && c.Has(triangleCount, kTriangleFileSize) &&
                 budget.TakeArray(triangleCount, 3 * sizeof(std::int32_t));
            // The 40 bytes per vertex cover both runs, so the texture coordinates read later are
            // checked here too.
            ok = ok && c.Seek(start + vertexOffset) && c.Has(vertexCount, kVertexFileSize) &&
                 budget.TakeArray(vertexCount, sizeof(SModelVertex));
            ok = ok && c.Seek(start + boneRefOffset) && c.Has(boneRefCount, 4) &&
                 budget.TakeArray(boneRefCount, sizeof(std::int32_t));
            if (!ok) {
                Damaged(damaged);
                return;
            }
            surface->SetVertexCount(vertexCount);
            surface->SetTriangleCount(triangleCount);
            c.Seek(start + triangleOffset);
            for (std::size_t t = 0; t < surface->triangles.size(); ++t) surface->triangles[t] = c.S32();
            c.Seek(start + vertexOffset);
            for (SModelVertex& v : surface->vertices) {
                float n[3], p[3];
                ReadFloats(c, n, 3);
                ReadFloats(c, p, 3);
                v.normal.Set(n[0], n[1], n[2]);
                v.position.Set(p[0], p[1], p[2]);
                v.boneWord = c.U32();
                c.Bytes(v.weights, 4);
            }
            // Texture coordinates follow after the last vertex, so they need a second pass that
            // continues from the cursor's place.
            for (SModelVertex& v : surface->vertices) ReadFloats(c, v.texCoord, 2);
            c.Seek(start + boneRefOffset);
            surface->boneRefs.resize(static_cast<std::size_t>(boneRefCount));
            for (std::int32_t& b : surface->boneRefs) b = c.S32();
            if (!c.Ok()) {
                Damaged(damaged);
                return;
            }
        }
        if (l + 1 < lodCount) {
            // Each next level lies further on, so damaged offsets cannot loop.
            if (nextOffset <= 0) {
                Damaged(damaged);
                return;
            }
            lodStart += nextOffset;
        }
    }
}

// Reads the files that share the skeleton's base name. Bones, frames and poses are kept as far as
// they could be read.
void CModel::ReadSkeleton(const std::string& skeletonName) {
    std::string base = m_directory ? *m_directory + "/" + skeletonName : skeletonName;
    for (char& c : base) {
        if (c == '\\') c = '/';
    }
    // Done first, so the animation names are there even when the skeleton file is missing.
    ReadAnimationList(base + ".frames");

    std::string path = base + ".QAX";
    std::vector<unsigned char> bytes;
    if (!base::ReadWholeFile(base::NativePath(path), bytes)) {
        Show(path + " skeleton not found.");
        return;
    }
    const std::string damaged = path + " skeleton is truncated or damaged.";
    CByteCursor c(bytes.data(), bytes.size());
    CBudget budget(bytes.size(), m_chargedBytes);
    c.Seek(4);
    std::int32_t version = c.S32();
    std::string name = c.Name(kNameSize);
    float scale = c.F32();
    std::int32_t frameCount = c.S32();
    std::int32_t frameOffset = c.S32();
    std::int32_t boneCount = c.S32();
    std::int32_t poolOffset = c.S32();
    c.U32();
    std::int32_t poolEnd = c.S32();
    if (!c.Ok() || boneCount < 0 || frameCount < 0) {
        Damaged(damaged);
        return;
    }
    // Stored only once the complete header has been read and its counts are not negative.
    m_skeletonVersion = version;
    m_skeletonName = name;
    m_scale = scale;
    m_boneCount = boneCount;

    // The header fields end at byte 100, which is kBoneTableAt, so this tests the table from its
    // start.
    if (!c.Has(boneCount, 4)) {
        Damaged(damaged);
        return;
    }
    for (std::int32_t i = 0; i < boneCount; ++i) {
        if (!SeekTableRecord(c, kBoneTableAt, i) || !budget.TakeRecord(sizeof(CModelBone))) {
            Damaged(damaged);
            return;
        }
        auto* bone = new CModelBone;
        std::string boneName;
        bool ok = ReadName(c, budget, boneName);
        if (ok) bone->SetName(boneName);
        bone->flags = c.U32();
        bone->parentIndex = c.S32();
        ReadFloats(c, bone->basePose, 12);
        ReadFloats(c, bone->inverseBasePose, 12);
        ok = ok && ReadIndexList(c, budget, bone->children);
        m_bones.Append(bone);
        if (!ok) {
            Damaged(damaged);
            return;
        }
    }

    // Frames: whole frames that lie in the file are kept.
    long long frameSize = 3LL * boneCount;
    long long framesRead = 0;
    if (frameCount > 0) {
        if (c.Seek(frameOffset)) {
            long long left = static_cast<long long>(bytes.size()) - frameOffset;
            // With 10 bones a frame has 30 bytes, so 100 remaining bytes keep 3 frames. Without
            // bones the division is avoided.
            framesRead = frameSize > 0 ? std::min<long long>(frameCount, left / frameSize) : frameCount;
            // Frames without bones still cost a little, so a huge count cannot
            // exhaust memory.
            long long limit = static_cast<long long>(bytes.size()) * 2 + 4096;
            if (frameSize == 0 && framesRead > limit) framesRead = limit;
            if (!budget.TakeArray(framesRead * frameSize, 1)) framesRead = 0;
        }
        // With no frames kept, frameOffset may lie outside the buffer, so it must not be used to
        // form an iterator.
        m_frames.assign(bytes.begin() + (framesRead > 0 ? frameOffset : 0),
                        bytes.begin() + (framesRead > 0 ? frameOffset : 0) + framesRead * frameSize);
    }
    m_frameCount = static_cast<int>(framesRead);

    // Pose pool.
    bool poolOk = poolOffset >= 0 && poolEnd >= poolOffset && static_cast<unsigned long long>(poolEnd) <= bytes.size();
    // For a bad pool end, the stop is clamped to the file so that the entries inside it can still
    // be decoded.
    long long poolStop =
        poolOk ? poolEnd : std::min<long long>(std::max(poolEnd, 0), static_cast<long long>(bytes.size()));
    if (poolOffset >= 0) {
        // Rounds up to match the loop below, which also takes an entry that starts before the stop
        // and ends after it: 30 bytes count as 3 entries.
        long long count = poolStop > poolOffset ? (poolStop - poolOffset + kPoseFileSize - 1) / kPoseFileSize : 0;
        if (!budget.TakeArray(count, sizeof(CModelPose))) {
            poolOk = false;
            poolStop = poolOffset;
            count = 0;
        }
        m_poses.reserve(static_cast<std::size_t>(count));
        for (long long at = poolOffset; at < poolStop; at += kPoseFileSize) {
            // The last entry may begin inside the file and run past its end; DecodePose does not
            // check this itself.
            if (at + kPoseFileSize > static_cast<long long>(bytes.size())) {
                poolOk = false;
                break;
            }
            m_poses.push_back(DecodePose(bytes.data() + at));
        }
    }
    // Reported last, so usable frames and poses are stored before the message appears.
    if (framesRead < frameCount || !poolOk) Damaged(damaged);
}

void CModel::ReadAnimationList(const std::string& path) {
    // A fresh tokenizer, so that no name an earlier file defined carries over.
    CTokenizer* tk = CreateReportingTokenizer(nullptr);
    tk->CleanUp();
    tk->SetSymbols(kFramesSymbols);
    tk->SetFlags(kFramesFlags);
    std::string native = base::NativePath(path);
    // A list that cannot be opened is passed over without a message.
    if (!tk->AddParseFile(native.c_str(), 0)) return;
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(native, ec);
    CBudget budget(ec ? 0 : static_cast<std::size_t>(size), m_chargedBytes);
    // A tokenizer error ends the list, and so does a list that would take
    // more memory than its budget; the names read so far stay.
    CatchTokenizerError([&] {
        for (;;) {
            TokenPtr t(tk->GetToken(0, 0));
            if (t->GetType() == TK_END) break;
            // The token was taken only to detect the end; it goes back so that GetPath sees the
            // complete path.
            PutBack(tk, std::move(t));
            std::string name = TakeText(tk->GetPath(0, 0));
            for (char& ch : name) {
                if (ch == '\\') ch = '/';
            }
            std::size_t slash = name.rfind('/');
            // Keeps the bare file name: "anims/run.fast.x" becomes "run.fast". A slash or dot at
            // the very first place is not cut at, so the name does not become empty.
            if (slash != std::string::npos && slash != 0) name = name.substr(slash + 1);
            std::size_t dot = name.rfind('.');
            if (dot != std::string::npos && dot != 0) name = name.substr(0, dot);
            if (!budget.TakeRecord(sizeof(CModelAnimation)) || !budget.TakeText(name)) break;
            auto* animation = new CModelAnimation;
            animation->SetName(name);
            m_animations.Append(animation);
            // Skips the block after the name; only the name is kept.
            tk->SkipBlock(kSymOpen, kSymClose);
        }
    });
}

// Returns the index to pass to GetPose, or -1 when frame or bone is out of range. Entries are 3
// bytes, low byte first, frame by frame: with 10 bones, frame 2 and bone 1 start at byte (2 * 10 +
// 1) * 3 = 63.
int CModel::GetFramePoseIndex(int frame, int bone) const {
    if (frame < 0 || frame >= m_frameCount || bone < 0 || bone >= m_boneCount) return -1;
    std::size_t at =
        (static_cast<std::size_t>(frame) * static_cast<std::size_t>(m_boneCount) + static_cast<std::size_t>(bone)) * 3;
    if (at + 3 > m_frames.size()) return -1;
    return m_frames[at] | (m_frames[at + 1] << 8) | (m_frames[at + 2] << 16);
}

// Null for an index outside the pool, which includes the -1 of GetFramePoseIndex. The pointer
// refers to the model's own storage.
const CModelPose* CModel::GetPose(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_poses.size()) return nullptr;
    return &m_poses[static_cast<std::size_t>(index)];
}

// Computes the box of a level's stored vertex positions. The frame must be a loaded one, so a
// model without frames gives false. On false the box stays inverted, with mins above maxs.
bool CModel::GetBounds(int lod, int frame, CVector3& mins, CVector3& maxs) const {
    mins.Set(99999, 99999, 99999);
    maxs.Set(-99999, -99999, -99999);
    if (lod < 0 || lod >= m_lods.Count() || frame < 0 || frame >= m_frameCount) return false;
    const CModelLOD* record = m_lods.First();
    for (int i = 0; i < lod && record; ++i) record = record->GetNext();
    if (!record) return false;

    // The lists are linked, so they are copied into arrays that the child indexes can address
    // directly.
    std::vector<const CModelSurface*> surfaces;
    for (const CModelSurface* s = record->surfaces.First(); s; s = s->GetNext()) surfaces.push_back(s);
    std::vector<const CModelSurfaceInfo*> hierarchy;
    for (const CModelSurfaceInfo* h = m_surfaces.First(); h; h = h->GetNext()) hierarchy.push_back(h);
    if (surfaces.empty()) return false;

    // Depth-first from surface 0 with an explicit stack; each surface is
    // visited once, so cycles end, and bad indexes are skipped.
    std::vector<char> visited(surfaces.size(), 0);
    std::vector<std::int32_t> pending{0};
    bool any = false;
    while (!pending.empty()) {
        std::int32_t index = pending.back();
        pending.pop_back();
        if (index < 0 || static_cast<std::size_t>(index) >= surfaces.size() || visited[static_cast<std::size_t>(index)])
            continue;
        visited[static_cast<std::size_t>(index)] = 1;
        for (const SModelVertex& v : surfaces[static_cast<std::size_t>(index)]->vertices) {
            mins.MergeMin(v.position);
            maxs.MergeMax(v.position);
            any = true;
        }
        // A damaged file may leave fewer hierarchy records than surfaces; such a surface counts as
        // having no children.
        if (static_cast<std::size_t>(index) < hierarchy.size()) {
            const std::vector<std::int32_t>& children = hierarchy[static_cast<std::size_t>(index)]->children;
            // Pushed in reverse so that the first child is popped first: children 3, 5 are visited
            // as 3, then 5.
            for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
        }
    }
    if (!any) {
        mins.Set(99999, 99999, 99999);
        maxs.Set(-99999, -99999, -99999);
        return false;
    }
    // Copies are needed because each new corner mixes values from both old ones.
    CVector3 oldMins = mins;
    CVector3 oldMaxs = maxs;
    // Turns the box about z: new x is old y and new y is minus old x. Negation swaps the ends, so
    // x 1..5 and y 2..3 become x 2..3 and y -5..-1.
    mins.Set(oldMins[1], -oldMaxs[0], oldMins[2]);
    maxs.Set(oldMaxs[1], -oldMins[0], oldMaxs[2]);
    return true;
}
