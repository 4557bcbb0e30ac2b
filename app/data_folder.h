#pragma once
#include <cstddef>
#include <string>

// The program's one writable folder: userDataRoot() + "ostrevale-brelloquin_free/", ending in '/'. Each call
// creates it when missing (0700) and checks that it is private; when it is not (a symlink, someone else's,
// writable by others), the path is still returned but readDataFile and writeDataFile refuse it, so the program
// runs without keeping data (said once on stderr).
std::string getDataFolder();

// True when the data folder exists (after creating it) and is private.
bool isDataFolderUsable();

// How the program reads a data file back: whole (readDataFile, up to kMaxDataFileSize) or only its start
// (readDataFileStart, whatever the file's size).
enum class DataFileRead { Whole, Start };

// Largest data file that readDataFile accepts by default.
inline constexpr size_t kMaxDataFileSize = size_t{16} << 20;

// Replaces the data folder's file name (a bare file name) with exactly these bytes, atomically (temporary
// file, fsync, rename). A file of that name that its reader (readBack) could not read (not a regular file, not
// readable, one whose read in this run failed part-way; for files read whole also one over kMaxDataFileSize)
// is first renamed to name + ".unreadable" (or ".unreadable-2" ... when taken), so no stored data is lost.
// False when the folder is unusable, the name is not a bare file name, such a file cannot be kept aside, or
// writing fails.
bool writeDataFile(const std::string& name, const void* data, size_t size,
                   DataFileRead readBack = DataFileRead::Whole);

// Reads the data folder's file name whole into bytes. False (bytes empty) when the folder is unusable, the
// name is not a bare file name, the file is missing, is not a regular file (symlinks are not followed), is
// larger than maxSize, or a read fails (an interrupted one is retried).
bool readDataFile(const std::string& name, std::string& bytes, size_t maxSize = kMaxDataFileSize);

// Reads at most count bytes from the start of the data folder's file name, whatever its size. False (bytes
// empty) under the same conditions as readDataFile, except that the size is no reason.
bool readDataFileStart(const std::string& name, std::string& bytes, size_t count);

// Removes the temporary files that writes of processes which have ended (killed mid-write) left in the data
// folder (where the file system refuses locks: those untouched for an hour). Called once at start.
void removeInterruptedWrites();
