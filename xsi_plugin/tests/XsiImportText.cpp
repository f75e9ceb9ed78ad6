/*
 * Builds dotXSI template blocks as strings from plain values. Each function returns one closed
 * block, and blocks are nested by passing their text as the body or list of another, as a mesh or
 * curve goes into Model. Counts come from the containers passed in, so they agree with the data
 * that follows. The file header is not part of the text; CImportSession::ImportText puts it in
 * front.
 */
#include "XsiImportText.h"

#include "StringFormat.h"

namespace xsitext {

namespace {

// Fixed notation with six decimals never yields an exponent, but smaller fractions are rounded
// away.
std::string Num(double v) {
    return base::Format("%.6f", v);
}

// The arguments come as translation, rotation, scale, but the block lists them the other way
// round. Transform("P", {1, 2, 3}) therefore writes 1,1,1, then 0,0,0, then 1,2,3.
std::string Srt(const char* kind, const std::string& name, V3 t, V3 r, V3 s) {
    return "SI_Transform " + std::string(kind) + name + " {\n" + Num(s.x) + "," + Num(s.y) + "," + Num(s.z) + ",\n" +
           Num(r.x) + "," + Num(r.y) + "," + Num(r.z) + ",\n" + Num(t.x) + "," + Num(t.y) + "," + Num(t.z) + ",\n}\n";
}

}  // namespace

std::string Transform(const std::string& name, V3 t, V3 r, V3 s) {
    return Srt("SRT-", name, t, r, s);
}

std::string BasePose(const std::string& name, V3 t, V3 r, V3 s) {
    return Srt("BASEPOSE-", name, t, r, s);
}

// The first number in the shape counts its element arrays: positions and normals, plus UVs when
// there are some. One normal is enough, as every corner refers to index 0.
std::string MeshText(const std::string& name, const std::vector<V3>& positions, const std::vector<int>& triangles,
                     const std::string& material, size_t uvCount) {
    std::string o = "SI_Mesh MSH-" + name + " {\nSI_Shape SHP-" + name + "-ORG {\n" + std::to_string(uvCount ? 3 : 2) +
                    ",\n\"ORDERED\",\n" + std::to_string(positions.size()) + ",\n\"POSITION\",\n";
    for (const V3& p : positions) o += Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + ",\n";
    o += "1,\n\"NORMAL\",\n0.0,0.0,1.0,\n";
    if (uvCount) {
        o += std::to_string(uvCount) + ",\n\"TEX_COORD_UV\",\n";
        // The UVs run through the corners (0,0), (1,0), (0,1), (1,1) and repeat after four.
        for (size_t i = 0; i < uvCount; ++i) o += Num(double(i % 2)) + "," + Num(double(i / 2 % 2)) + ",\n";
    }
    // The index groups below must follow the order named here: vertices, normals, then UVs. One or
    // two indices left over at the end are dropped both by this division and by the loops.
    o += "}\nSI_TriangleList {\n" + std::to_string(triangles.size() / 3) + ",\n\"" +
         (uvCount ? "NORMAL|TEX_COORD_UV" : "NORMAL") + "\",\n\"" + material + "\",\n";
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        o += std::to_string(triangles[i]) + "," + std::to_string(triangles[i + 1]) + "," +
             std::to_string(triangles[i + 2]) + ",\n";
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) o += "0,0,0,\n";
    // The modulo keeps each UV index in range when there are fewer UVs than vertices: with 3 UVs,
    // vertex 4 uses UV 1.
    if (uvCount)
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            o += std::to_string(triangles[i] % int(uvCount)) + "," + std::to_string(triangles[i + 1] % int(uvCount)) +
                 "," + std::to_string(triangles[i + 2] % int(uvCount)) + ",\n";
    return o + "}\n}\n";
}

// The triangles share the edge between vertices 1 and 2 and wind the same way, so the quad has one
// facing.
std::string Quad(const std::string& name, const std::string& material) {
    return MeshText(name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3}, material);
}

std::string Model(const std::string& name, const std::string& body) {
    return "SI_Model MDL-" + name + " {\n" + body + "}\n";
}

// The colours are fixed so that tests can compare them; only shading and power vary. A texture is
// nested inside the material, with a file path made from its name.
std::string Material(const std::string& name, int shading, double power, const std::string& texture) {
    std::string o = "SI_Material " + name + " {\n0.8,0.1,0.2,1.0,\n" + Num(power) + ",\n0.3,0.4,0.5,\n0.0,0.0,0.0,\n" +
                    std::to_string(shading) + ",\n0.1,0.2,0.3,\n";
    if (!texture.empty())
        o += "SI_Texture2D " + texture + " {\n\"maps\\" + texture +
             ".tga\",\n3,\n64,\n64,\n0,\n63,\n0,\n63,\n0,\n1,\n1,\n0,\n0,\n1.0,\n1.0,\n0.0,\n0.0,\n"
             "1.0,0.0,0.0,0.0,\n0.0,1.0,0.0,0.0,\n0.0,0.0,1.0,0.0,\n0.0,0.0,0.0,1.0,\n"
             "3,\n1.0,\n0.75,\n1.0,\n0.0,\n0.25,\n0.0,\n0.0,\n}\n";
    return o + "}\n";
}

std::string Library(const std::vector<std::string>& materials) {
    std::string o = "SI_MaterialLibrary MATLIB-Scene {\n" + std::to_string(materials.size()) + ",\n";
    for (const std::string& m : materials) o += m;
    return o + "}\n";
}

// The rate is written with %g, so 24.9 and 10000 appear as they are, without trailing zeros.
std::string Scene(double frameRate, const char* timing) {
    return "SI_Scene Scene {\n\"" + std::string(timing) + "\",\n0.0,\n1.0,\n" + base::Format("%g", frameRate) +
           ",\n}\n";
}

std::string Curve(const std::string& model, const std::string& parameter, const std::vector<double>& values) {
    std::string o = "SI_FCurve " + model + "-" + parameter + " {\n\"" + model + "\",\n\"" + parameter +
                    "\",\n\"LINEAR\",\n1,\n1,\n" + std::to_string(values.size()) + ",\n";
    for (size_t i = 0; i < values.size(); ++i) o += std::to_string(i) + "," + Num(values[i]) + ",\n";
    return o + "}\n";
}

// The leading count covers the joints alone; the effector follows them uncounted.
std::string IKRoot(const std::vector<std::string>& joints, const std::string& effector) {
    std::string o = "SI_IK_Root {\n" + std::to_string(joints.size()) + ",\n";
    for (const std::string& j : joints) o += "\"" + j + "\",\n";
    return o + "\"" + effector + "\",\n}\n";
}

std::string IKJoint(double length) {
    return "SI_IK_Joint {\n\"2D\",\n" + Num(length) +
           ",\n0.0,0.0,0.0,\n0,\n-180.0,-180.0,-180.0,\n180.0,180.0,180.0,\n0,\n0,\n0.0,\n}\n";
}

// Weights are written with their positions as vertex indices, so a vertex without influence needs
// an explicit 0 to keep later ones in place.
std::string Envelope(const std::string& model, const std::string& deformer, const std::vector<double>& weights) {
    std::string o =
        "SI_Envelope {\n\"" + model + "\",\n\"" + deformer + "\",\n" + std::to_string(weights.size()) + ",\n";
    for (size_t i = 0; i < weights.size(); ++i) o += std::to_string(i) + "," + Num(weights[i]) + ",\n";
    return o + "}\n";
}

std::string EnvelopeList(const std::vector<std::string>& envelopes) {
    std::string o = "SI_EnvelopeList {\n" + std::to_string(envelopes.size()) + ",\n";
    for (const std::string& e : envelopes) o += e;
    return o + "}\n";
}

std::string Null(const std::string& name) {
    return "SI_Null " + name + " {\n}\n";
}

}  // namespace xsitext
