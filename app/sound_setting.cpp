#include "app/sound_setting.h"

#include <string>

#include "app/data_folder.h"

namespace {

const char kAudioFile[] = "audio";
unsigned char g_soundFlag = 1;
bool g_soundNotRead = true;

}  // namespace

bool isSoundOn() {
  if (g_soundNotRead) {
    g_soundNotRead = false;
    std::string bytes;
    // Only the first byte counts, whatever follows it; a missing or empty file leaves sound on.
    if (readDataFileStart(kAudioFile, bytes, 1) && !bytes.empty()) g_soundFlag = static_cast<unsigned char>(bytes[0]);
  }
  return g_soundFlag != 0;
}

void setSoundOn(bool on) {
  g_soundFlag = on ? 1 : 0;
  // The value in memory wins from now on, even when the write below fails.
  g_soundNotRead = false;
  writeDataFile(kAudioFile, &g_soundFlag, 1, DataFileRead::Start);
}

namespace sound_setting_detail {
void forgetForTests() {
  g_soundFlag = 1;
  g_soundNotRead = true;
}
}  // namespace sound_setting_detail
