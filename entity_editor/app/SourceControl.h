// Hooks for a source-control system around opening and closing entity
// files; the ones the editor has do nothing.
#pragma once

class CSourceControl {
  public:
    virtual ~CSourceControl() = default;
    virtual void PrepareFile(const char* path) = 0;
    virtual void ReleaseFile(const char* path) = 0;
};

class CSourceSafe : public CSourceControl {
  public:
    void PrepareFile(const char* path) override { (void)path; }
    void ReleaseFile(const char* path) override { (void)path; }
};

class CQuaverEditorSourceSafe : public CSourceSafe {
  public:
    ~CQuaverEditorSourceSafe() override = default;
};
