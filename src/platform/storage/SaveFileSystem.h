// What the save file's store asks of the file system besides SQLite: the
// file's URI for a connection that never writes, the stamps that name what
// is set aside, why this process may not write the file, and moving a
// damaged file aside, with the files SQLite keeps next to it, to a name
// that replaces nothing. Plain functions; any thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace engine::savefile {

// `path` as a SQLite URI ("file:..."), every byte outside the plain ones
// escaped.
std::string fileUri(const std::filesystem::path& path);

// `when` in UTC as yyyymmdd-hhmmss; and as yyyymmdd_hhmmss, which may be
// part of a table name.
std::string utcStamp(std::chrono::system_clock::time_point when);
std::string tableStamp(std::chrono::system_clock::time_point when);

// Whether this process may not create files beside `path` (SQLite's
// journals live there).
bool folderIsReadOnly(const std::filesystem::path& path);

// Why this process may not read and write `path` or, when it does not
// exist, create it: an errno value, or 0 when nothing stands in the way.
int accessError(const std::filesystem::path& path);

// Whether anything (a file, a folder, a dangling link) has the name.
bool pathTaken(const std::string& name);

// Moves `file` and its -wal, -shm and -journal companions to
// `<file>.corrupt-<stamp of when>[-n]`, a name none of them replaces;
// returns the file's new name, or an empty path (with `problem` set) when
// it could not.
std::filesystem::path moveAside(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point when, std::string& problem);

}  // namespace engine::savefile
