/*
 * Feeds dotXSI text or a file to the loader, with a new tokenizer for each call so that no
 * tokenizer state passes from one read to the next, and locates the example scenes.
 */
#include "XsiTestSupport.h"

#include "TestFiles.h"

CReadResult ReadXsi(const std::string& body, bool withHeader) {
    CReadResult r;
    r.scene = std::make_unique<CXsiScene>();
    std::string text = withHeader ? "xsi 0300txt 0032\n" + body : body;
    XsiImportTokenizer tokenizer;
    r.result = XsiLoadText(*r.scene, text.data(), text.size(), tokenizer.Get());
    return r;
}

CXsiLoadResult LoadXsiFile(CXsiScene& scene, const std::string& path) {
    XsiImportTokenizer tokenizer;
    return XsiLoadFile(scene, path.c_str(), tokenizer.Get());
}

std::string ExamplesDir() {
    return testsupport::ProgramFolder() + "xsi_examples/";
}
