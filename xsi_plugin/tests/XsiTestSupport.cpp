#include "XsiTestSupport.h"

#include <fstream>
#include <sstream>

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ExamplesDir() {
    return "xsi_examples/";
}
