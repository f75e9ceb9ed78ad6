/*
 * Writes the dotXSI header and the scene-level templates on top of the text layer. OpenTemplate
 * starts a block, the line helpers put one value and a comma on each line, and CloseTemplate ends
 * it. The helpers take the template's own indent and add the step themselves, so one indent serves
 * all calls for a block. Lines end through NewLine, which is also where an open stream gets its
 * pieces.
 */
#include "XsiWriter.h"

#include "StringFormat.h"

namespace {
constexpr float kPositionLimit = 32000.0f;
}

// A value out of range becomes 0, not the limit: 32000 stays, 32001 gives 0. An infinity is
// therefore zeroed before it can set the non-finite flag, while NaN passes both comparisons and
// does set it in WriteFloat.
void CXsiWriter::WritePositionComponent(float value) {
    if (value > kPositionLimit || value < -kPositionLimit) value = 0;
    WriteFloat(value, 6);
}

// Turns the z axis up into y up: (1, 2, 3) gives "1.000000,3.000000,-2.000000,". No line end is
// written; that is left to the caller.
void CXsiWriter::WritePoint(float x, float y, float z) {
    for (float v : {x, z, -y}) {
        WritePositionComponent(v);
        WriteString(",");
    }
}

void CXsiWriter::OpenTemplate(int indent, std::string_view keyword, std::string_view name) {
    WriteIndent(indent);
    WriteString(keyword);
    if (!name.empty()) {
        WriteString(" ");
        WriteString(name);
    }
    WriteString(" {");
    NewLine();
}

void CXsiWriter::CloseTemplate(int indent) {
    WriteIndent(indent);
    WriteString("}");
    NewLine();
}

void CXsiWriter::IntLine(int indent, int value) {
    WriteIndent(indent + kIndentStep);
    WriteInt(value);
    WriteString(",");
    NewLine();
}

void CXsiWriter::FloatLine(int indent, float value) {
    WriteIndent(indent + kIndentStep);
    WriteFloat(value, 6);
    WriteString(",");
    NewLine();
}

void CXsiWriter::QuotedLine(int indent, std::string_view text) {
    WriteIndent(indent + kIndentStep);
    WriteQuoted(text);
    WriteString(",");
    NewLine();
}

void CXsiWriter::WriteHeader(int indent) {
    WriteIndent(indent);
    // The parts join to "xsi 0300txt 0032".
    for (const char* part : {"xsi ", "03", "00", "txt ", "0032"}) WriteString(part);
    NewLine();
}

void CXsiWriter::WriteFileInfo(int indent, std::string_view user, const std::tm& when) {
    OpenTemplate(indent, "SI_FileInfo");
    QuotedLine(indent, "3D Max Export");
    QuotedLine(indent, user);
    QuotedLine(indent, XsiFileTime(when));
    QuotedLine(indent, "3DMax Version 4.0 XSI Exporter");
    CloseTemplate(indent);
}

void CXsiWriter::WriteScene(int indent, int rangeStart, int rangeEnd, int ticksPerFrame, float frameRate) {
    OpenTemplate(indent, "SI_Scene", "Scene");
    QuotedLine(indent, "FRAMES");
    FloatLine(indent, 0.0f);
    // Taken in 64 bits, since the difference of two ints can overflow an int. A range of 0 to
    // 16000 at 160 ticks is 16001 / 160, so 100 frames: a started frame is dropped.
    const long long length = (long long)rangeEnd - rangeStart + 1;
    IntLine(indent, ticksPerFrame > 0 ? (int)(length / ticksPerFrame) : 0);
    FloatLine(indent, frameRate);
    CloseTemplate(indent);
}

void CXsiWriter::WriteCoordinateSystem(int indent) {
    OpenTemplate(indent, "SI_CoordinateSystem");
    for (int v : {1, 0, 1, 0, 2, 5}) IntLine(indent, v);
    CloseTemplate(indent);
}

void CXsiWriter::WriteAngle(int indent) {
    OpenTemplate(indent, "SI_Angle");
    IntLine(indent, 0);
    CloseTemplate(indent);
}

void CXsiWriter::WriteAmbience(int indent) {
    OpenTemplate(indent, "SI_Ambience");
    for (int i = 0; i < 3; ++i) FloatLine(indent, 0.3f);
    CloseTemplate(indent);
}

std::string XsiFileTime(const std::tm& when) {
    static const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A day or month out of range falls back to the first entry instead of reading outside the
    // tables.
    const int day = when.tm_wday >= 0 && when.tm_wday < 7 ? when.tm_wday : 0;
    const int month = when.tm_mon >= 0 && when.tm_mon < 12 ? when.tm_mon : 0;
    // "%3d" brings its own space and pads the day, as in "Jan  5", which keeps the length the same
    // for one and two digits.
    return base::Format("%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[day], kMonths[month], when.tm_mday, when.tm_hour,
                        when.tm_min, when.tm_sec, 1900 + when.tm_year);
}
