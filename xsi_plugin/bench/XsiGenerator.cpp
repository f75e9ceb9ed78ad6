/*
 * Builds dotXSI text in memory by appending to the one string of a CWriter, which is local to the
 * call, so equal arguments give equal text. Each scene starts with Header. The mesh and polygon
 * scenes then open a model with ModelStart and must close its brace themselves, while the envelope
 * scene writes no model. Counts are written ahead of the items they count, so a count and its loop
 * have to change together.
 */
#include "XsiGenerator.h"

#include <cstdint>

#include "StringFormat.h"

namespace {

class CWriter {
  public:
    std::string m_out;
    uint32_t m_seed = 12345u;

    void Text(const char* s) { m_out += s; }
    void Int(long long v) { m_out += base::Format("%lld,", v); }
    void Float(double v) { m_out += base::Format("%.6f,", v); }
    // The seed wraps modulo 2 to the 32nd, and its upper 24 bits are scaled to the range from -10
    // up to, but not including, 10. The first call makes the seed 87628868, whose upper bits are
    // 342300, which gives about -9.592.
    double Random() {
        m_seed = m_seed * 1664525u + 1013904223u;
        return static_cast<double>(m_seed >> 8) / 16777216.0 * 20.0 - 10.0;
    }
    void Header() {
        Text(
            "xsi 0300txt 0032\n\n"
            "SI_FileInfo {\n    \"generated\",\n    \"bench\",\n    \"Sat Dec 19 00:00:00 2026\",\n"
            "    \"generator\",\n}\n\n"
            "SI_Scene Scene {\n    \"FRAMES\",\n    0.000000,\n    100.000000,\n    30.000000,\n}\n\n"
            "SI_MaterialLibrary MATLIB-Scene {\n    1,\n"
            "    SI_Material Grey {\n        0.700000,\n        0.700000,\n        0.700000,\n        1.000000,\n"
            "        50.000000,\n        1.000000,\n        1.000000,\n        1.000000,\n"
            "        0.000000,\n        0.000000,\n        0.000000,\n        2,\n"
            "        0.300000,\n        0.300000,\n        0.300000,\n    }\n}\n\n");
    }
    // Leaves the model's brace open after the closed identity transform, so that the caller can
    // nest a mesh in it.
    void ModelStart(const char* name) {
        m_out += "SI_Model MDL-";
        m_out += name;
        m_out += " {\n    SI_Transform SRT-";
        m_out += name;
        m_out +=
            " {\n        1.000000,\n        1.000000,\n        1.000000,\n        0.000000,\n        0.000000,\n"
            "        0.000000,\n        0.000000,\n        0.000000,\n        0.000000,\n    }\n\n";
    }
};

}  // namespace

std::string XsiGenerateMeshScene(int vertices, int triangles) {
    CWriter w;
    // An estimate that saves regrowth: a triangle with seven-digit indices takes 29 bytes for its
    // vertex line and 11 for its colour line. Longer text still fits, as the string grows.
    w.m_out.reserve(static_cast<size_t>(vertices) * 34 + static_cast<size_t>(triangles) * 40 + 4096);
    w.Header();
    w.ModelStart("Mesh");
    w.Text("SI_Mesh MSH-Mesh {\nSI_Shape SHP-Mesh-ORG {\n    2,\n    \"ORDERED\",\n\n    ");
    w.Int(vertices);
    w.Text("\n    \"POSITION\",\n");
    for (int i = 0; i < vertices; ++i) {
        w.Text("    ");
        w.Float(w.Random());
        w.Float(w.Random());
        w.Float(w.Random());
        w.Text("\n");
    }
    w.Text("\n    1,\n    \"COLOR\",\n    0.500000,0.500000,0.500000,1.000000,\n}\n\n");
    w.Text("SI_TriangleList {\n    ");
    w.Int(triangles);
    w.Text("\n    \"COLOR\",\n    \"Grey\",\n\n");
    for (int t = 0; t < triangles; ++t) {
        // Slides a window of three consecutive vertices and starts over before it passes the end:
        // with 5 vertices, a runs 0, 1, 2, 0. The modulus of 1 avoids a division by zero when
        // there are 2 vertices or fewer.
        long long a = static_cast<long long>(t) % (vertices > 2 ? vertices - 2 : 1);
        w.Text("    ");
        w.Int(a);
        w.Int(a + 1);
        w.Int(a + 2);
        w.Text("\n");
    }
    w.Text("\n");
    // The shape has a single colour, so each corner refers to index 0.
    for (int t = 0; t < triangles; ++t) w.Text("    0,0,0,\n");
    w.Text("}\n}\n}\n");
    return w.m_out;
}

std::string XsiGeneratePolygonScene(int quads) {
    CWriter w;
    // Finds the smallest side whose square holds the quads, then rounds the rows up. For 10 quads,
    // side is 4, rows is 3 and the grid has 5 * 4 = 20 vertices; the last row then has only 2
    // quads.
    int side = 1;
    while (static_cast<long long>(side) * side < quads) ++side;
    int rows = (quads + side - 1) / side;
    int vertices = (side + 1) * (rows + 1);
    w.Header();
    w.ModelStart("Grid");
    w.Text("    SI_Mesh MSH-Grid {\n        SI_Shape SHP-Grid-ORG {\n            2,\n            \"ORDERED\",\n\n");
    w.Text("            ");
    w.Int(vertices);
    w.Text("\n            \"POSITION\",\n");
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= side; ++x) {
            w.Text("            ");
            w.Float(x);
            w.Float(0.0);
            w.Float(y);
            w.Text("\n");
        }
    w.Text("\n            ");
    w.Int(vertices);
    w.Text("\n            \"TEX_COORD_UV\",\n");
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= side; ++x) {
            w.Text("            ");
            w.Float(static_cast<double>(x) / side);
            w.Float(static_cast<double>(y) / rows);
            w.Text("\n");
        }
    w.Text("        }\n\n        SI_PolygonList {\n            ");
    w.Int(quads);
    w.Text("\n            \"TEX_COORD_UV\",\n            \"Grey\",\n            ");
    w.Int(4LL * quads);
    w.Text("\n");
    for (int q = 0; q < quads; ++q) {
        w.Text("            4,\n");
    }
    // The first pass writes the position indices and the second the texture coordinate indices.
    // They are equal because both arrays were written in the same grid order.
    for (int pass = 0; pass < 2; ++pass) {
        for (int q = 0; q < quads; ++q) {
            long long x = q % side, y = q / side;
            // A grid row has side + 1 vertices. With side 4, quad 5 lies at x 1, y 1, so v0 is 6
            // and the corners go round as 6, 7, 12, 11.
            long long v0 = y * (side + 1) + x;
            w.Text("            ");
            w.Int(v0);
            w.Int(v0 + 1);
            w.Int(v0 + side + 2);
            w.Int(v0 + side + 1);
            w.Text("\n");
        }
    }
    w.Text("        }\n    }\n}\n");
    return w.m_out;
}

std::string XsiGenerateEnvelopeScene(int envelopes, int weights) {
    CWriter w;
    w.m_out.reserve(static_cast<size_t>(envelopes) * static_cast<size_t>(weights) * 24 + 4096);
    w.Header();
    w.Text("SI_EnvelopeList {\n    ");
    w.Int(envelopes);
    w.Text("\n");
    for (int e = 0; e < envelopes; ++e) {
        w.m_out += base::Format("    SI_Envelope {\n        \"MDL-Skin\",\n        \"MDL-Bone%d\",\n        ", e);
        w.Int(weights);
        w.Text("\n");
        for (int i = 0; i < weights; ++i) {
            w.Text("        ");
            w.Int(i);
            // Weights cycle through 0 to 99, shifted by one for each envelope, so some of them are
            // zero once a cycle is complete.
            w.Float(static_cast<double>((i + e) % 100));
            w.Text("\n");
        }
        w.Text("    }\n");
    }
    w.Text("}\n");
    return w.m_out;
}
