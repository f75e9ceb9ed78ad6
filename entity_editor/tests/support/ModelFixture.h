// Builds model (.QMX), skeleton (.QAX) and animation list (.frames) files
// for tests, fuzz seeds, benchmarks and the example data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SFixtureSurface {
    std::string name;
    std::string shader;
    std::uint32_t flags = 0;
    int parent = -1;
    std::vector<int> children;
    std::vector<std::array<float, 3>> positions;
    std::vector<int> triangles;  // three vertex indexes each
    std::vector<int> boneRefs;
    std::uint32_t boneWord = 0;  // the same for every vertex
};

struct SFixtureModel {
    std::string modelName;
    std::string skeletonName;  // relative to the model folder, no extension
    int version = 1;
    int lodCount = 1;
    std::vector<SFixtureSurface> surfaces;
};

struct SFixtureBone {
    std::string name;
    std::uint32_t flags = 0;
    int parent = -1;
    std::vector<int> children;
};

// One pose-pool entry: quaternion w, x, y, z and translation.
struct SFixturePose {
    float w = 1, x = 0, y = 0, z = 0;
    float tx = 0, ty = 0, tz = 0;
};

struct SFixtureSkeleton {
    std::string name;
    int version = 1;
    float scale = 1.0f;
    std::vector<SFixtureBone> bones;
    int frameCount = 0;
    // frameCount x bone count pose indexes; empty means pose (frame % pool).
    std::vector<std::uint32_t> framePoses;
    std::vector<SFixturePose> poses;
};

std::vector<unsigned char> BuildModelFile(const SFixtureModel& model);
std::vector<unsigned char> BuildSkeletonFile(const SFixtureSkeleton& skeleton);
// Entries "path" { frames a b } one after another.
std::string BuildAnimationList(const std::vector<std::string>& paths);

// Sets the bones' child lists from their parents.
void LinkBoneChildren(std::vector<SFixtureBone>& bones);

// An axis-aligned box as 8 corners and 12 triangles.
void AddBox(SFixtureSurface& surface, float x0, float y0, float z0, float x1, float y1, float z1);

// A model of lodCount levels of detail and no surfaces, each level four
// bytes of the file: the reader's record for a level costs many times that.
SFixtureModel MakeManyLodModel(int lodCount);

// The studio's example soldier: a dozen bones, five surfaces, animations
// idle, walk, run, attack and die.
SFixtureModel MakeSoldierModel();
SFixtureSkeleton MakeSoldierSkeleton();
std::vector<std::string> SoldierAnimationPaths();
