// Plug-in libraries loaded through their Lib* exports, and their classes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "max.h"

struct PluginLibrary {
    std::string path;
    HMODULE module = nullptr;
    std::string description;
    unsigned long version = 0;
    int announced = 0;
};

struct PluginClass {
    int library;
    int index;
    bool announced;  // below the library's class count
    ClassDesc* desc;
};

class PluginSet {
  public:
    ~PluginSet();
    // Loads one library; with allClasses also the classes past its count.
    bool Load(const std::string& path, bool allClasses, std::string& error);
    // Loads every *.dle, *.dli and *.dlu of a folder; errors are collected.
    void LoadFolder(const std::string& dir, bool allClasses, std::vector<std::string>& errors);
    const std::vector<PluginLibrary>& Libraries() const { return m_libs; }
    const std::vector<PluginClass>& Classes() const { return m_classes; }
    // The class of the super class that a text names (class name, internal
    // name, short description, an extension, or its number in the list), or
    // when the text is empty the one whose extension the file name has.
    const PluginClass* Find(SClass_ID super, const std::string& text, const std::string& fileName) const;
    std::string Listing() const;

  private:
    std::vector<PluginLibrary> m_libs;
    std::vector<PluginClass> m_classes;
};

// Texts of a class's exporter or importer object (made and deleted here).
std::string ClassSummary(const PluginClass& c);
