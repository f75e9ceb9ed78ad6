/*
 * Runs the importer against an in-memory host session whose configuration folder is a temporary
 * one. Text imports are first written to scene.xsi in that folder and then take the same path as
 * file imports.
 */
#include "XsiImportSupport.h"

#include "PathName.h"
#include "XsiOptions.h"

CImportSession::CImportSession() {
    ip.SetDir(APP_PLUGCFG_DIR, folder.Path());
}

int CImportSession::Import(const std::string& path, bool suppressPrompts) {
    // Each import reads its options from the config file: the session's
    // options are written there first.
    options.SaveConfig(base::NativePath(XsiConfigPath(folder.Path(), kXsiImportConfigName)));
    CXsiImport importer(shell);
    int r = importer.DoImport(path.c_str(), &ii, &ip, suppressPrompts ? TRUE : FALSE);
    return r;
}

int CImportSession::ImportText(const std::string& body, bool suppressPrompts) {
    const std::string path = folder.File("scene.xsi");
    // The fixed header line makes any body a version 3 text file; a second call overwrites the
    // first.
    testsupport::WriteFileText(path, "xsi 0300txt 0032\n" + body);
    return Import(path, suppressPrompts);
}

Point3 WorldAt(HostScene& scene, HostNode* node, int frame) {
    return node->GetNodeTM(frame * scene.TicksPerFrame()).GetTrans();
}
