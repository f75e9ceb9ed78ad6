/*
 * Converts the import and export options to and from small binary config files. Both kinds start
 * with the same head, a version, two frame numbers and nine flags, followed by fields of their
 * own. Loading reads the file into a byte vector, checks version and size, and then takes the
 * fields in order; saving builds the vector in the same order and writes it out. The layout has no
 * field tags, so reader and writer must be changed together.
 */
#include "XsiOptions.h"

#include "SaveFile.h"
#include "WholeFile.h"

const char kXsiImportConfigName[] = "Caldera.cfg";
const char kXsiExportConfigName[] = "Corrie.cfg";
const char kXsiDefaultStripText[] = "\\base\\";

namespace {

// Three integers of 4 bytes and nine flags make the common head of 21; two import flags bring it
// to 23.
constexpr size_t kImportConfigSize = 23;
// Without the strip text's characters; version 3 adds the rescale byte.
constexpr size_t kExportConfigSizeV2 = 26;

// Does no bounds checks, so the caller must compare the size with the layout first. It refers to
// the caller's bytes, which must outlive it.
class ConfigReader {
  public:
    explicit ConfigReader(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}
    int32_t Int() {
        uint32_t v = 0;
        // Lowest byte first, whatever the machine's own order: 3, 0, 0, 0 gives 3.
        for (int i = 0; i < 4; ++i) v |= uint32_t(m_bytes[m_at++]) << (8 * i);
        return int32_t(v);
    }
    // Any nonzero byte counts as true, though the writer stores 1.
    bool Flag() { return m_bytes[m_at++] != 0; }
    unsigned char Byte() { return m_bytes[m_at++]; }
    std::string Text(size_t n) {
        std::string s(reinterpret_cast<const char*>(m_bytes.data()) + m_at, n);
        m_at += n;
        return s;
    }

  private:
    const std::vector<unsigned char>& m_bytes;
    size_t m_at = 0;
};

class ConfigWriter {
  public:
    void Int(int32_t value) {
        const uint32_t v = uint32_t(value);
        for (int i = 0; i < 4; ++i) m_bytes.push_back((unsigned char)(v >> (8 * i)));
    }
    void Flag(bool on) { m_bytes.push_back(on ? 1 : 0); }
    void Byte(unsigned char b) { m_bytes.push_back(b); }
    void Text(std::string_view s) { m_bytes.insert(m_bytes.end(), s.begin(), s.end()); }
    // Moves the bytes out, so it is the last call on a writer.
    std::vector<unsigned char> Take() { return std::move(m_bytes); }

  private:
    std::vector<unsigned char> m_bytes;
};

// Needs at least 4 bytes; both callers test that first.
int32_t VersionOf(const std::vector<unsigned char>& bytes) {
    ConfigReader r(bytes);
    return r.Int();
}

void ReadCommonHead(ConfigReader& r, CXsiCommonOptions& o) {
    r.Int();  // version
    o.m_startFrame = r.Int();
    o.m_endFrame = r.Int();
    o.m_meshes = r.Flag();
    o.m_bones = r.Flag();
    o.m_lights = r.Flag();
    o.m_animations = r.Flag();
    o.m_ikChains = r.Flag();
    o.m_pointWeights = r.Flag();
    o.m_srtTransforms = r.Flag();
    o.m_bonesAsNulls = r.Flag();
    o.m_animationSubRange = r.Flag();
}

void WriteCommonHead(ConfigWriter& w, const CXsiCommonOptions& o) {
    w.Int(kXsiConfigVersion);
    w.Int(o.m_startFrame);
    w.Int(o.m_endFrame);
    w.Flag(o.m_meshes);
    w.Flag(o.m_bones);
    w.Flag(o.m_lights);
    w.Flag(o.m_animations);
    w.Flag(o.m_ikChains);
    w.Flag(o.m_pointWeights);
    w.Flag(o.m_srtTransforms);
    w.Flag(o.m_bonesAsNulls);
    w.Flag(o.m_animationSubRange);
}

bool Load(const std::string& path, std::vector<unsigned char>& bytes) {
    return bool(base::ReadWholeFile(path, bytes, kXsiConfigReadLimit));
}

bool Save(const std::string& path, const std::vector<unsigned char>& bytes) {
    return base::SaveBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

bool CXsiImportOptions::ReadConfig(const std::vector<unsigned char>& bytes) {
    // The test for 4 bytes must stay first, since VersionOf reads that many. Nothing is assigned
    // before all three tests pass, so a rejected file leaves the options as they were. Bytes past
    // the 23 are ignored.
    if (bytes.size() < 4 || VersionOf(bytes) > kXsiConfigVersion || bytes.size() < kImportConfigSize) return false;
    ConfigReader r(bytes);
    ReadCommonHead(r, *this);
    m_baseposeTransforms = r.Flag();
    m_substitute = r.Flag();
    return true;
}

std::vector<unsigned char> CXsiImportOptions::WriteConfig() const {
    ConfigWriter w;
    WriteCommonHead(w, *this);
    w.Flag(m_baseposeTransforms);
    w.Flag(m_substitute);
    return w.Take();
}

bool CXsiImportOptions::LoadConfig(const std::string& path) {
    std::vector<unsigned char> bytes;
    return Load(path, bytes) && ReadConfig(bytes);
}

bool CXsiImportOptions::SaveConfig(const std::string& path) const {
    return Save(path, WriteConfig());
}

void CXsiExportOptions::SetStripText(const char* text) {
    // Null means no strip text, while "" is kept as a set but empty one. The file does not keep
    // that difference: both are written with length 0, which loads as no text.
    if (!text) {
        m_stripText.reset();
        return;
    }
    m_stripText = std::string(text).substr(0, kXsiMaxStripText);
}

bool CXsiExportOptions::ReadConfig(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 4) return false;
    const int32_t version = VersionOf(bytes);
    if (version > kXsiConfigVersion || bytes.size() < kExportConfigSizeV2) return false;
    // The length byte follows the head of 21 bytes and two flags, so it is at index 23, inside the
    // 26 bytes just checked.
    const size_t stripLength = bytes[23];
    // For version 3 and a text of 6 characters this is 26 + 6 + 1 = 33.
    const size_t needed = kExportConfigSizeV2 + stripLength + (version >= 3 ? 1 : 0);
    if (bytes.size() < needed) return false;
    ConfigReader r(bytes);
    ReadCommonHead(r, *this);
    m_localTextureNames = r.Flag();
    m_shaderNamesPSet = r.Flag();
    r.Byte();  // the strip text's length
    if (stripLength == 0)
        m_stripText.reset();
    else
        m_stripText = r.Text(stripLength);
    m_baseposeTransforms = r.Flag();
    m_flatten = r.Flag();
    // An older file has no such byte, and m_rescale then keeps the value it had.
    if (version >= 3) m_rescale = r.Flag();
    return true;
}

std::vector<unsigned char> CXsiExportOptions::WriteConfig() const {
    ConfigWriter w;
    WriteCommonHead(w, *this);
    w.Flag(m_localTextureNames);
    w.Flag(m_shaderNamesPSet);
    // Cut before the length is taken, so the length byte and the characters written agree; a
    // mismatch would shift the flags after them when loading.
    const std::string_view strip =
        m_stripText ? std::string_view(*m_stripText).substr(0, kXsiMaxStripText) : std::string_view();
    w.Byte((unsigned char)strip.size());
    w.Text(strip);
    w.Flag(m_baseposeTransforms);
    w.Flag(m_flatten);
    w.Flag(m_rescale);
    return w.Take();
}

bool CXsiExportOptions::LoadConfig(const std::string& path) {
    std::vector<unsigned char> bytes;
    // ReadConfig does not run when the file cannot be read, so the options stay unchanged.
    return Load(path, bytes) && ReadConfig(bytes);
}

bool CXsiExportOptions::SaveConfig(const std::string& path) const {
    return Save(path, WriteConfig());
}

std::string XsiConfigPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // Added without looking at the folder's end, so pass the folder without a trailing backslash.
    path += '\\';
    path += name;
    return path;
}
