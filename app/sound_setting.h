#pragma once

// The persistent sound setting, kept as one byte (0 off, anything else on) in the data folder's "audio" file.
// Read at the first isSoundOn; a missing or empty file means on.
bool isSoundOn();

// Changes the setting for this run and writes it (0 or 1) at once; a failed write keeps the new value in memory.
void setSoundOn(bool on);

namespace sound_setting_detail {
// Forgets the value read, so the next isSoundOn reads the file again (tests start each case fresh).
void forgetForTests();
}  // namespace sound_setting_detail
