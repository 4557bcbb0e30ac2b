#pragma once
#include <string>

namespace cocos2d {

// Where every resource read of the game and of the framework gets its bytes: the ZIP archive appended to the
// running executable first, then loose files. One instance for the program (sharedFileUtils).
class CCFileUtils {
 public:
  static CCFileUtils* sharedFileUtils();

  // The whole resource name in a new[] array that the caller releases with delete[] (not zero-terminated),
  // and its size in *size; null and size 0 when it cannot be read. Looks first for the archive entry named
  // exactly name (case-sensitive), then for a loose regular file name (relative to the current folder), and
  // while notices are on reports a failure in the "Notification" box. mode is accepted for compatibility;
  // reads are always binary.
  unsigned char* getFileData(const char* name, const char* mode, unsigned long* size);

  // The entry name of the ZIP archive in the file zipPath, as getFileData returns data; null when absent.
  unsigned char* getFileDataFromZip(const char* zipPath, const char* name, unsigned long* size);

  // An absolute path when a loose regular file of that name exists in the resource folder, else name as given
  // (which getFileData then finds in the archive). Absolute names are returned unchanged.
  std::string fullPathForFilename(const char* name);
  // relativeFile resolved against the folder of the file pathOfFile (a .fnt file naming its page image).
  std::string fullPathFromRelativeFile(const char* relativeFile, const char* pathOfFile);

  // The folder that loose resources are resolved in; empty (the default) means the current folder.
  void setResourceFolder(const std::string& folder);
  const std::string& getResourceFolder() const { return resourceFolder_; }

  // The notice setting: while true, a resource that cannot be read is reported in a box. True by default.
  bool isPopupNotify() const { return popupNotify_; }
  void setPopupNotify(bool notify) { popupNotify_ = notify; }

  // The file whose appended archive is searched; empty (the default) means the running executable. Tests point
  // it at a fixture.
  void setArchivePath(const std::string& path) { archivePath_ = path; }
  const std::string& getArchivePath() const { return archivePath_; }

  CCFileUtils(const CCFileUtils&) = delete;
  CCFileUtils& operator=(const CCFileUtils&) = delete;

 private:
  CCFileUtils() = default;

  bool popupNotify_ = true;
  std::string archivePath_;
  std::string resourceFolder_;
};

// Largest loose file that getFileData reads; larger ones are treated as unreadable.
inline constexpr unsigned long kMaxLooseFileSize = 256ul << 20;

}  // namespace cocos2d
