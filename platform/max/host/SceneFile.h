// The host's own scene description format: a small line-based text that
// names nodes, hierarchy, per-frame transforms, meshes, materials, lights,
// cameras, note tracks, user properties, app data, animation range and frame
// rate. The dump writes a scene as plain text for tests and for people.
#pragma once

#include <string>

class HostScene;

// Reads a scene description into an empty scene; false with a message
// "name:line: text" on the first error (the scene then holds what was read).
bool LoadSceneText(const std::string& text, const std::string& sourceName, HostScene& scene, std::string& error);
// notAFile (if given) tells a folder or special file from other failures.
bool LoadSceneFile(const std::string& path, HostScene& scene, std::string& error, bool* notAFile = nullptr);

// Text listing of the whole scene, LF line ends, "C" number formatting.
std::string DumpScene(HostScene& scene);
