#pragma once
// Paths as the library's callers give them: "\" separators from stored
// settings become "/", and a name whose case differs on disk is still found.

#include <string>

// The path with "/" separators, each component matched on disk without
// regard to case where the exact name does not exist. Components that match
// nothing are kept as given (so a file to be created gets the given name).
std::string DbfLocalPath(const std::string& path);

// The file of a table name: DbfLocalPath of the name, with ".DBF" added to
// a name without an extension.
std::string DbfTablePath(const char* name);
