// Canonical text dump of a template tree: one line per template with its
// name and values, nested templates indented below it.
#pragma once

#include <string>

class CXsiScene;

std::string XsiDumpScene(const CXsiScene& scene);
// Formats a double the same way in every build ("C" rules, shortest form).
std::string XsiFormatDouble(double value);
