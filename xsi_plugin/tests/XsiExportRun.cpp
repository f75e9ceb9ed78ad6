/*
 * Runs one export from scene text to parsed result. The constructor loads the text into a host
 * scene, Export writes a file and keeps its path and bytes, and Read parses that file into a fresh
 * scene. Model reads on first use and then searches the scene already read, so after a second
 * Export call Read again before asking for models.
 */
#include "XsiExportRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "SceneFile.h"

XsiExportRun::XsiExportRun(const std::string& sceneText, HostUi* ui) : ip(scene, ui) {
    std::string error;
    sceneOk = LoadSceneText(sceneText, "test.scene", scene, error);
    EXPECT_TRUE(sceneOk) << error;
    // The configuration folder is the run's own temporary one, so runs share no settings files.
    ip.SetDir(APP_PLUGCFG_DIR, folder.Path());
}

int XsiExportRun::Export(const std::function<void(CXsiExportOptions&)>& edit, BOOL suppressPrompts,
                         const std::string& path) {
    out = path.empty() ? folder.File("out.xsi") : path;
    // Set before DoExport, which runs the edit through the shell.
    shell.m_editExport = edit;
    CXsiExport exporter(shell);
    const int r = exporter.DoExport(out.c_str(), &ei, &ip, suppressPrompts, 0);
    text = testsupport::ReadFileText(out);
    return r;
}

CXsiScene& XsiExportRun::Read() {
    // Replaces the earlier scene, so models obtained from it are no longer valid.
    read = std::make_unique<CXsiScene>();
    XsiImportTokenizer tokenizer;
    readResult = XsiLoadFile(*read, out.c_str(), tokenizer.Get());
    EXPECT_TRUE(readResult.ok) << readResult.text << " line " << readResult.line << "\n" << text;
    return *read;
}

CSIModel* XsiExportRun::Model(const std::string& name) {
    if (!read) Read();
    return FindModel(read->GetModels(), name);
}

CSIModel* FindModel(CSIModel* first, const std::string& name) {
    for (CSIModel* m = first; m; m = m->GetNext()) {
        if (m->GetName() && name == m->GetName()) return m;
        // Children are searched before the next sibling, also below unnamed models, and the first
        // match wins.
        if (CSIModel* found = FindModel(m->GetFirstChild(), name)) return found;
    }
    return nullptr;
}

void ExpectGolden(const std::string& text, const std::string& name) {
    const std::string path = std::string(XSI_TEST_DATA) + "/golden/" + name;
    const std::string produced = WithoutUserAndTime(text);
    const char* update = std::getenv("XSI_UPDATE_GOLDEN");
    if (update && *update == '1') {
        testsupport::WriteFileText(path, LfText(text));
        // Updating compares nothing.
        return;
    }
    const std::string expected = WithoutUserAndTime(testsupport::ReadFileText(path));
    // Without this, an unreadable golden file would only show up as a difference.
    EXPECT_FALSE(expected.empty()) << path;
    EXPECT_TRUE(produced == expected) << name << " differs from the golden file; produced:\n" << produced;
}
