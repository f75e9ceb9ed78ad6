// The dotXSI writer's own value forms and the scene-level templates that need
// nothing of the host but a few numbers.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "XsiTextFile.h"

class CXsiWriter : public CXsiTextFile {
  public:
    static constexpr int kIndentStep = 4;

    void WriteName(std::string_view text) { WriteString(XsiName(text)); }
    void WriteIdentifier(std::string_view text) { WriteString(XsiIdentifier(text)); }
    // 0 beyond +-32000, the value otherwise, with six decimals.
    void WritePositionComponent(float value);
    // x, z and -y, each followed by ",".
    void WritePoint(float x, float y, float z);

    void WriteHeader(int indent);
    // user: the current user's name; when: the local time of the export.
    void WriteFileInfo(int indent, std::string_view user, const std::tm& when);
    // The scene's length in frames is (rangeEnd - rangeStart + 1) / ticksPerFrame.
    void WriteScene(int indent, int rangeStart, int rangeEnd, int ticksPerFrame, float frameRate);
    void WriteCoordinateSystem(int indent);
    void WriteAngle(int indent);
    void WriteAmbience(int indent);

    // A template's first line at the indent, and its last.
    void OpenTemplate(int indent, std::string_view keyword, std::string_view name = {});
    void CloseTemplate(int indent);
    // One value on its own line at indent + 4.
    void IntLine(int indent, int value);
    void FloatLine(int indent, float value);
    void QuotedLine(int indent, std::string_view text);
};

// The 24-character local time of SI_FileInfo, e.g. "Fri Dec 18 08:17:29 2026".
std::string XsiFileTime(const std::tm& when);
