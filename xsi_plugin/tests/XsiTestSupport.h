#pragma once

#include <memory>
#include <string>

#include "XsiKeywords.h"
#include "XsiLoad.h"
#include "XsiScene.h"

// Reads dotXSI text (the header line is added in front of body).
struct CReadResult {
    std::unique_ptr<CXsiScene> scene;
    CXsiLoadResult result;
};

inline CReadResult ReadXsi(const std::string& body, bool withHeader = true) {
    CReadResult r;
    r.scene = std::make_unique<CXsiScene>();
    std::string text = withHeader ? "xsi 0300txt 0032\n" + body : body;
    r.result = XsiLoadText(*r.scene, text.data(), text.size());
    return r;
}

std::string ReadFileText(const std::string& path);
// Folder of the example scenes, copied beside the test programs.
std::string ExamplesDir();
