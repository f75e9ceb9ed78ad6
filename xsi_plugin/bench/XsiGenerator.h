// Generates dotXSI 3.0 text for tests and benchmarks, in the layout the
// exporter writes (one value group per line, each value followed by ",").
#pragma once

#include <string>

// A scene with one model holding one mesh: `vertices` positions (and one
// colour) in one shape and `triangles` triangles in one triangle list (with
// colour indices). Coordinates are made from a fixed seed.
std::string XsiGenerateMeshScene(int vertices, int triangles);

// A mesh of `quads` four-corner polygons in one polygon list over a grid.
std::string XsiGeneratePolygonScene(int quads);

// A scene with one envelope list of `envelopes` envelopes of `weights`
// weights each (vertex indices 0 to weights - 1).
std::string XsiGenerateEnvelopeScene(int envelopes, int weights);
