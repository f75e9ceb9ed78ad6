// Replays a fuzz target's seeds (files or folders given on the command line)
// so they run as an ordinary test under the sanitizers; every folder given
// must hold at least one seed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int replay(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 1;
}

int main(int argc, char** argv) {
    int n = 0;
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            int here = 0;
            for (auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) here += replay(e.path());
            if (here == 0) {
                std::fprintf(stderr, "empty seed folder: %s\n", argv[i]);
                return 1;
            }
            n += here;
        } else if (std::filesystem::exists(p)) {
            n += replay(p);
        } else {
            std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
            return 1;
        }
    }
    std::printf("replayed %d inputs\n", n);
    // A target whose seeds are missing tests nothing.
    return n > 0 ? 0 : 1;
}
