#pragma once
// One read of the recordings folder shared by the steps of a stop: the naming rule reads it, the save
// adds the file it wrote, and the list refresh shows the result without reading the folder again. On a
// folder of many thousand recordings each read costs more than everything else the stop does.
#include "platform/files.h"
#include <string>
#include <vector>

struct FolderRead {
    bool read = false;    // the naming rule read the folder
    std::string folder;   // the folder as the naming rule listed it, ending in "\"
    std::string freeName; // the path the naming rule gave: no entry held its name, in any letter case
    std::vector<FoundEntry> entries;
};
