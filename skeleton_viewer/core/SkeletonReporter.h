// How the skeleton code tells the user about problems; the shell shows
// each warning (the dialog as an OK box, the dump tool as a line).
#pragma once

#include <string>
#include <vector>

class SkeletonReporter {
  public:
    virtual ~SkeletonReporter() = default;
    virtual void Warning(const std::string& text) = 0;
};

// Keeps the warnings in order.
class SkeletonWarningList : public SkeletonReporter {
  public:
    void Warning(const std::string& text) override { warnings.push_back(text); }
    std::vector<std::string> warnings;
};
