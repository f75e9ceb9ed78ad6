// Small dotXSI texts for import tests.
#pragma once

#include <string>
#include <vector>

namespace xsitext {

struct V3 {
    double x, y, z;
};

std::string Transform(const std::string& name, V3 t, V3 r = {0, 0, 0}, V3 s = {1, 1, 1});
std::string BasePose(const std::string& name, V3 t, V3 r = {0, 0, 0}, V3 s = {1, 1, 1});
// A mesh of the positions and triangles, with UVs when given; the triangle
// list names the material when it is not empty.
std::string MeshText(const std::string& name, const std::vector<V3>& positions, const std::vector<int>& triangles,
                     const std::string& material = "", size_t uvCount = 0);
// A unit quad (4 vertices, 2 triangles).
std::string Quad(const std::string& name, const std::string& material = "");
std::string Model(const std::string& name, const std::string& body);
std::string Material(const std::string& name, int shading, double power, const std::string& texture = "");
std::string Library(const std::vector<std::string>& materials);
std::string Scene(double frameRate, const char* timing = "FRAMES");
// An f-curve of one parameter with one key per frame 0..values-1.
std::string Curve(const std::string& model, const std::string& parameter, const std::vector<double>& values);
std::string IKRoot(const std::vector<std::string>& joints, const std::string& effector);
std::string IKJoint(double length);
std::string Envelope(const std::string& model, const std::string& deformer, const std::vector<double>& weights);
std::string EnvelopeList(const std::vector<std::string>& envelopes);
std::string Null(const std::string& name);

}  // namespace xsitext
