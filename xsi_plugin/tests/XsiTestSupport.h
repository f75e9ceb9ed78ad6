#pragma once

#include <memory>
#include <string>

#include "XsiKeywords.h"
#include "XsiLoad.h"
#include "XsiScene.h"

// Reads dotXSI text (the header line is added in front of body) as an
// import does, with a tokenizer of its own.
struct CReadResult {
    std::unique_ptr<CXsiScene> scene;
    CXsiLoadResult result;
};

CReadResult ReadXsi(const std::string& body, bool withHeader = true);

// Reads a file as an import does.
CXsiLoadResult LoadXsiFile(CXsiScene& scene, const std::string& path);

// Folder of the example scenes, copied beside the test programs.
std::string ExamplesDir();
