/*
 * Gives tests a folder prefix in the path style of the temporary folder, and writes their input
 * files there.
 */
#include "PackageTestFixture.h"

std::string PackageTest::Folder() const {
    std::string f = m_folder.Path();
    return f + (f.find('\\') != std::string::npos ? "\\" : "/");
}

void PackageTest::WriteFile(const std::string& name, const std::string& bytes) const {
    ASSERT_TRUE(testsupport::WriteFileText(Path(name), bytes)) << name;
}
