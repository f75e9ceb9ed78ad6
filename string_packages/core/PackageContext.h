// What the package code reports to, reads its settings from and calls out
// to. The program holds one Messages, one ConfigTables and one SourceSafe and
// passes them on through this; a test builds its own.
#pragma once

class ConfigTables;
class Messages;
class SourceSafe;

struct PackageContext {
    Messages& messages;
    ConfigTables& config;
    SourceSafe& sourceSafe;
    // Whether a package's CONFIG line loads the configuration it names.
    bool followConfigLines = true;
};
