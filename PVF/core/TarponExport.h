// The three writers of Tarpon and what they share.
#pragma once

#include <string>

#include "TarponShell.h"
#include "max.h"

// Writer results. DoExport reports the last two to the host as failure.
enum {
    kWriteOk = 1,
    kWriteStopped = 0,      // cancelled or nothing to export (already told)
    kWriteNotCreated = -1,  // the output file could not be created
    kWriteFailed = -2,      // a write failed or a value was out of range (already told); no partial file is left
};

// What one export works with: the shell it reports to and the options it
// was started with.
struct ExportContext {
    TarponShell& shell;
    bool exportSelected = false;  // only selected nodes are collected
};

// What DoExport returns to the host for a writer result.
int ExportResult(int writerResult);

// Message box with texts of the string table (a missing text shows as "").
int ShowExportMessage(TarponShell& shell, int textId, int captionId, unsigned type);
// Message box with a text of its own and a caption of the table.
int ShowExportText(TarponShell& shell, const std::string& text, int captionId, unsigned type);

// A message about a file (IDS_CANT_CREATE, IDS_WRITE_ERROR): the table's
// text, the file's name after it, and why when that is known.
int ShowFileMessage(TarponShell& shell, int textId, const std::string& file, const std::string& why);

// Message for a node whose values are out of range (frame -1: no frame).
std::string OutOfRangeText(const std::string& nodeName, int frame = -1);
bool IsFinite(const Point3& p);

// After a unit of work: true when the user cancelled and confirmed it.
bool CancelConfirmed(TarponShell& shell, Interface* ip);

// The object as a triangle mesh at t, or null when it is none (whatever
// class id it claims); made says whether the caller must delete it.
TriObject* ConvertToTri(Object* obj, TimeValue t, bool& made);

// Progress callback of every export; does nothing.
uint32_t ExportProgressFn(void* arg);

// Position of the '.' of the file's own extension, or npos (a leading dot
// of the name does not start an extension).
size_t ExtensionDot(const std::string& path);

// PVF
int ExportPvf(const char* name, ExpInterface* ei, Interface* ip, BOOL suppressPrompts, const ExportContext& ctx);
int WritePvfFile(const char* name, ExpInterface* ei, Interface* ip, const ExportContext& ctx);
std::string PvfFrameName(const std::string& name, int frame);

// PXF
int WritePxfFiles(const char* name, ExpInterface* ei, Interface* ip, const ExportContext& ctx);
std::string PxfNodeFileName(const std::string& chosen, const std::string& nodeName, bool perNode);
bool PxfWantsCompanion(const std::string& chosen);
std::string PxfCompanionName(const std::string& chosen, const std::string& nodeName);
// Frame time field of the header for a number of ticks per frame.
int PxfFrameTime(int ticksPerFrame);
// Angle correction against the previous value across the +-180 degree wrap.
float PxfCorrectAngle(float current, float previous);

// KM1
int WriteKm1File(const char* name, ExpInterface* ei, Interface* ip, const ExportContext& ctx);
std::string Km1NodeName(const char* name);
