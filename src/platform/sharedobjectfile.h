#pragma once
// The loader maps a shared object's segments straight from its file: a file cut short (an interrupted
// copy) maps pages that hold nothing, and the first touch of one ends the program with SIGBUS. So a file
// is looked at first: a plain ELF shared object of this machine's kind, whose header tables and segments
// all lie within it.
#include <filesystem>

bool isWholeSharedObject(const std::filesystem::path& path);
