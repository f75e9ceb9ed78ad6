// Caldera: the dotXSI importer and exporter classes of 3ds max, their class
// descriptors, the library exports, and the exported text-file interface.
#pragma once

#include "max.h"

#if defined(_WIN32)
#define CALDERA_EXPORT __declspec(dllexport)
#else
#define CALDERA_EXPORT
#endif

constexpr Class_ID kXsiImportClassId(0x145edc83, 0x2a6ee855);
constexpr Class_ID kXsiExportClassId(0x1d22c17b, 0x182b8640);

// Texts of the string table.
enum {
    IDS_LIB_DESCRIPTION = 1,  // "XSI File Importer/Exporter"
    IDS_CATEGORY = 2,         // "Standard"
    IDS_CLASS_NAME = 3,       // "Caldera"
};

class CXsiImportClassDesc : public ClassDesc2 {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL loading = FALSE) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return SCENE_IMPORT_CLASS_ID; }
    Class_ID ClassID() override { return kXsiImportClassId; }
    const char* Category() override;
    const char* InternalName() override { return "Caldera"; }
    HINSTANCE HInstance() override;
};

class CXsiExportClassDesc : public ClassDesc2 {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL loading = FALSE) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return SCENE_EXPORT_CLASS_ID; }
    Class_ID ClassID() override { return kXsiExportClassId; }
    const char* Category() override;
    const char* InternalName() override { return "Corrie"; }
    HINSTANCE HInstance() override;
};

// A text file's interface, exported for other modules; nothing implements it.
class CALDERA_EXPORT CTxtFile {
  public:
    CTxtFile();
    CTxtFile(const CTxtFile& other);
    virtual ~CTxtFile();
    CTxtFile& operator=(const CTxtFile& other);

    virtual bool Open(const char* name, const char* mode) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool AtEnd() const = 0;
    virtual int ReadChar() = 0;
    virtual bool WriteChar(int c) = 0;
    virtual char* ReadLine(char* buffer, int size) = 0;
    virtual bool WriteLine(const char* text) = 0;
    virtual bool WriteText(const char* text) = 0;
    virtual long Tell() const = 0;
    virtual bool Seek(long offset, int origin) = 0;
    virtual long Length() const = 0;
    virtual bool Flush() = 0;
    virtual const char* Name() const = 0;
    virtual int Error() const = 0;
};

extern "C" CALDERA_EXPORT const char* LibDescription();
extern "C" CALDERA_EXPORT int LibNumberClasses();
extern "C" CALDERA_EXPORT ClassDesc* LibClassDesc(int i);
extern "C" CALDERA_EXPORT unsigned long LibVersion();

// The module handle the descriptors answer (the DLL's, null elsewhere).
HINSTANCE CalderaModule();
